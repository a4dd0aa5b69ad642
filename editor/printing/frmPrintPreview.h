#pragma once

#include <QDialog>

class QPrintPreviewWidget;
class QPrinter;
class QTableWidget;

namespace editor {

class Print2;
class frmDocument;
class GridPrintJob;

// What the preview shows: whole page, a zoom percentage, page width, page
// height, or several pages across and down.
struct PreviewView
{
    enum Kind { WholePage = 0, Percentage = 2, PageWidth = 3, PageHeight = 4, SeveralPages = 5 };
    int kind = WholePage;
    int zoom = 100;
    int across = 1, down = 1;
};

// The print preview: the document grid's pages as they print, under a
// one-row toolbar grid of buttons (Next, Previous, Zoom, Print, Setup,
// Close) and the page counter.
class frmPrintPreview : public QDialog
{
    Q_OBJECT
public:
    // Toolbar columns of the buttons and the counter.
    enum Column {
        NextColumn = 2,
        PreviousColumn = 4,
        ZoomColumn = 6,
        PrintColumn = 8,
        SetupColumn = 10,
        CounterColumn = 14,
        CloseColumn = 16
    };

    // The load: builds the toolbar and sets Next and Previous.
    frmPrintPreview(Print2 &printing, frmDocument &document, QWidget *parent = nullptr);
    ~frmPrintPreview() override;
    void setVisible(bool visible) override;

    frmDocument &document() const { return m_document; }
    QTableWidget *toolbar() const { return m_toolbar; }
    QPrintPreviewWidget *previewControl() const { return m_preview; }

    const PreviewView &view() const { return m_view; }
    // Takes a view for the next activation of the window.
    void setView(const PreviewView &view);

    void SetupToolbar();
    void DisableButton(int column, const QString &picture);
    void EnableButton(int column, const QString &picture);
    void UpdatePageCount();

    // The first page on screen (1-based), the pages on screen at once and
    // the pages the grid prints.
    int currentPage() const;
    int pagesOnScreen() const;
    int printedPages() const;

    // The picture file of a toolbar picture name, normal or disabled.
    static QString pictureFile(const QString &picture, bool disabled);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // Binds the preview to the grid anew (its current print set-up) and
    // updates the counter.
    void activate();
    void toolbarClicked(int row, int column);
    void paintPages(QPrinter *printer);
    void applyZoom();
    void setCurrentPage(int page);
    void placeControls();

    Print2 &m_printing;
    frmDocument &m_document;
    QTableWidget *m_toolbar;
    QPrintPreviewWidget *m_preview;
    QPrinter *m_previewPrinter;
    PreviewView m_view;
    bool m_zoomedIn = false;
};

} // namespace editor
