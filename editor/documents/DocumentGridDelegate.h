#pragma once

#include <QPointer>
#include <QStringList>
#include <QStyledItemDelegate>

namespace editor {

// The cell editors of a document grid: the item-type drop-down, the
// multi-line wording cells and the 255-character text cells. Every change
// of the text being edited reaches the model at once, so an edit in
// progress is never lost when the window commits its rows.
class DocumentGridDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit DocumentGridDelegate(QObject *parent = nullptr);

    int itemTypeColumn = 0;  // grid column of the drop-down, 0 for none
    QStringList itemTypes;   // the drop-down's list
    int multiLineColumn = 0; // grid column of multi-line cells, 0 for none
    int limitedFrom = 0;     // grid columns that take at most 255 characters
    int limitedTo = -1;
    QList<int> numberColumns; // grid columns that take only numbers

    // The editor open in the grid, if any.
    QWidget *activeEditor() const { return m_active; }
    // Hands the open editor's text to the model.
    void commitActiveEditor();

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void destroyEditor(QWidget *editor, const QModelIndex &index) const override;

private:
    mutable QPointer<QWidget> m_active;
    mutable QPointer<QWidget> m_fresh; // created, not yet filled with the cell's text
};

} // namespace editor
