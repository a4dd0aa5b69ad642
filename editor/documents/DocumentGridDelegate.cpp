#include "editor/documents/DocumentGridDelegate.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>

namespace editor {

namespace {
constexpr int TextLimit = 255;
}

DocumentGridDelegate::DocumentGridDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

void DocumentGridDelegate::commitActiveEditor()
{
    if (m_active)
        emit commitData(m_active);
}

QWidget *DocumentGridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                            const QModelIndex &index) const
{
    const int column = index.column() + 1;
    auto *self = const_cast<DocumentGridDelegate *>(this);
    QWidget *editor = nullptr;
    if (column == itemTypeColumn) {
        auto *combo = new QComboBox(parent);
        combo->setObjectName(QStringLiteral("cellItemType"));
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->addItems(itemTypes);
        combo->setMaxVisibleItems(qMax(1, int(itemTypes.size()) - 1));
        connect(combo, &QComboBox::currentTextChanged, self,
                [self, combo]() { emit self->commitData(combo); });
        editor = combo;
    } else if (column == multiLineColumn) {
        auto *text = new QPlainTextEdit(parent);
        text->setObjectName(QStringLiteral("cellMultiLine"));
        text->setTabChangesFocus(true);
        connect(text, &QPlainTextEdit::textChanged, self,
                [self, text]() { emit self->commitData(text); });
        editor = text;
    } else {
        editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto *line = qobject_cast<QLineEdit *>(editor)) {
            line->setObjectName(QStringLiteral("cellText"));
            if (column >= limitedFrom && column <= limitedTo)
                line->setMaxLength(TextLimit);
            if (numberColumns.contains(column)) {
                static const QRegularExpression number(QStringLiteral("[-+]?[0-9]*\\.?[0-9]*"));
                line->setValidator(new QRegularExpressionValidator(number, line));
            }
            connect(line, &QLineEdit::textEdited, self,
                    [self, line]() { emit self->commitData(line); });
        }
    }
    m_active = editor;
    return editor;
}

void DocumentGridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    const QString text = index.data(Qt::EditRole).toString();
    const QSignalBlocker blocker(editor);
    // Every keystroke reaches the model, which hands the text back here: an
    // editor that already shows it keeps its cursor and its undo steps.
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        if (combo->currentText() != text)
            combo->setCurrentText(text);
    } else if (auto *plain = qobject_cast<QPlainTextEdit *>(editor)) {
        if (plain->toPlainText() != text)
            plain->setPlainText(text);
    } else if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        if (line->text() != text)
            line->setText(text);
    } else
        QStyledItemDelegate::setEditorData(editor, index);
}

void DocumentGridDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                        const QModelIndex &index) const
{
    if (auto *combo = qobject_cast<QComboBox *>(editor))
        model->setData(index, combo->currentText());
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(editor))
        model->setData(index, plain->toPlainText());
    else
        QStyledItemDelegate::setModelData(editor, model, index);
}

void DocumentGridDelegate::destroyEditor(QWidget *editor, const QModelIndex &index) const
{
    if (m_active == editor)
        m_active = nullptr;
    QStyledItemDelegate::destroyEditor(editor, index);
}

} // namespace editor
