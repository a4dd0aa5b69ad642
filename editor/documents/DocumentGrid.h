#pragma once

#include <QTableView>

#include <functional>

namespace editor {

// The document window's grid (Spread1): a table view that reports its keys
// before handling them, drags a cell's text with the right mouse button and
// takes dropped plain text into the cell under the pointer.
class DocumentGrid : public QTableView
{
    Q_OBJECT
public:
    explicit DocumentGrid(QWidget *parent = nullptr);

    // The selected block in grid numbers (1-based); −1 for SelBlockCol when
    // whole rows are selected and for SelBlockRow when whole columns are.
    struct Block
    {
        int col = 0, col2 = 0, row = 0, row2 = 0;
    };
    Block selectedBlock() const;
    void selectBlock(int col, int row, int col2, int row2);
    // The height that a row's text needs.
    int rowTextHeight(int row) const { return sizeHintForRow(row); }

    // Whether the key is handled by the window and goes no further.
    std::function<bool(QKeyEvent *)> keyHandler;

signals:
    void textDropped(int column, int row, const QString &text);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
};

} // namespace editor
