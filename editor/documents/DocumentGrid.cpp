#include "editor/documents/DocumentGrid.h"

#include <QDrag>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QPalette>

#include <algorithm>

namespace editor {

DocumentGrid::DocumentGrid(QWidget *parent) : QTableView(parent)
{
    setObjectName(QStringLiteral("Spread1"));
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DropOnly);
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::SelectedClicked);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setWordWrap(true);
    // Selected cells: white text on dark blue.
    QPalette colours = palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        colours.setColor(group, QPalette::Highlight, QColor(0, 0, 64));
        colours.setColor(group, QPalette::HighlightedText, QColor(255, 255, 255));
    }
    setPalette(colours);
}

DocumentGrid::Block DocumentGrid::selectedBlock() const
{
    Block block;
    const QModelIndex current = currentIndex();
    if (!model())
        return block;
    const QItemSelection selection = selectionModel()->selection();
    if (selection.isEmpty()) {
        block.col = block.col2 = current.isValid() ? current.column() + 1 : 1;
        block.row = block.row2 = current.isValid() ? current.row() + 1 : 1;
        return block;
    }
    int left = model()->columnCount(), right = -1, top = model()->rowCount(), bottom = -1;
    for (const QItemSelectionRange &range : selection) {
        left = qMin(left, range.left());
        right = qMax(right, range.right());
        top = qMin(top, range.top());
        bottom = qMax(bottom, range.bottom());
    }
    // The key column is hidden, so a row header selects from the first shown column.
    const bool wholeRows = left <= 1 && right == model()->columnCount() - 1 &&
                           std::all_of(selection.begin(), selection.end(), [this](const QItemSelectionRange &r) {
                               return r.left() <= 1 && r.right() == model()->columnCount() - 1;
                           });
    const bool wholeColumns = top == 0 && bottom == model()->rowCount() - 1 &&
                              std::all_of(selection.begin(), selection.end(), [this](const QItemSelectionRange &r) {
                                  return r.top() == 0 && r.bottom() == model()->rowCount() - 1;
                              });
    block.col = wholeRows ? -1 : left + 1;
    block.col2 = right + 1;
    block.row = wholeColumns ? -1 : top + 1;
    block.row2 = bottom + 1;
    return block;
}

void DocumentGrid::selectBlock(int col, int row, int col2, int row2)
{
    if (!model())
        return;
    const int lastColumn = model()->columnCount() - 1;
    const int lastRow = model()->rowCount() - 1;
    const int left = col < 1 ? 0 : col - 1, right = col2 < 1 ? lastColumn : qMin(col2 - 1, lastColumn);
    const int top = row < 1 ? 0 : row - 1, bottom = row2 < 1 ? lastRow : qMin(row2 - 1, lastRow);
    selectionModel()->select(QItemSelection(model()->index(top, left), model()->index(bottom, right)),
                             QItemSelectionModel::ClearAndSelect);
}

void DocumentGrid::keyPressEvent(QKeyEvent *event)
{
    if (keyHandler && keyHandler(event))
        return;
    if (event->key() == Qt::Key_F2 && event->modifiers() == Qt::ControlModifier) {
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QTableView::keyPressEvent(&enter);
        return;
    }
    QTableView::keyPressEvent(event);
}

void DocumentGrid::mousePressEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::RightButton)) {
        QTableView::mousePressEvent(event);
        return;
    }
    const QModelIndex cell = indexAt(event->position().toPoint());
    if (!cell.isValid())
        return;
    setCurrentIndex(cell);
    auto *mime = new QMimeData;
    mime->setText(cell.data(Qt::EditRole).toString());
    auto *drag = new QDrag(this);
    drag->setMimeData(mime);
    drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
}

void DocumentGrid::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasText())
        event->acceptProposedAction();
    else
        event->ignore();
}

void DocumentGrid::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->mimeData()->hasText() && indexAt(event->position().toPoint()).isValid())
        event->acceptProposedAction();
    else
        event->ignore();
}

void DocumentGrid::dropEvent(QDropEvent *event)
{
    const QModelIndex cell = indexAt(event->position().toPoint());
    if (!cell.isValid() || !event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    setCurrentIndex(cell);
    event->setDropAction(Qt::CopyAction);
    event->accept();
    emit textDropped(cell.column() + 1, cell.row() + 1, event->mimeData()->text());
}

} // namespace editor
