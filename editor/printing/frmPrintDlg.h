#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace editor {

class Print2;
class frmDocument;

// The print dialog: page range, print options and the multi-line choice
// for the target document's grid.
class frmPrintDlg : public QDialog
{
    Q_OBJECT
public:
    explicit frmPrintDlg(Print2 &printing, QWidget *parent = nullptr);
    ~frmPrintDlg() override;

    // Applies the dialog's choices to the target grid and prints it.
    // False when the print job failed (it has been reported).
    bool PrintSpread();

    bool expandChosen() const;
    bool collapseChosen() const;

    // Rows of a questionnaire's grid: every data row to the default
    // height (collapse), then every row whose text needs more than 1.5
    // times the default height to that height (expand).
    static void adjustRows(frmDocument &window, bool collapse, bool expand);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rangeChosen(int index);
    void preview();
    void print();
    void printerSetup();

    Print2 &m_printing;
    QRadioButton *m_range[4];
    QLineEdit *m_pages[2];
    QCheckBox *m_options[7];
    QRadioButton *m_expand, *m_collapse;
};

} // namespace editor
