#include "editor/documents/DocumentGridDelegate.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>

namespace editor {

namespace {
constexpr int TextLimit = 255;

// Entering edit mode replaces the cell's text: the text is selected when
// the editor opens, and the first character typed takes its place however
// editing began (a key on the cell, F2, a click or a double click). A first
// key that moves the caret, or a click into the text, keeps the text for
// editing in place.
class ReplaceOnFirstKey : public QObject
{
public:
    explicit ReplaceOnFirstKey(QWidget *text) : QObject(text), m_text(text)
    {
        text->installEventFilter(this);
        selectAll();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_text)
            return false;
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            const bool character = !key->text().isEmpty() && key->text().at(0).isPrint() &&
                                   !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
            if (character)
                selectAll();
            if (key->key() != Qt::Key_Shift && key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab)
                finish();
        } else if (event->type() == QEvent::MouseButtonPress) {
            finish();
        }
        return false;
    }

private:
    void finish()
    {
        m_text->removeEventFilter(this);
        deleteLater();
    }

    void selectAll()
    {
        if (auto *line = qobject_cast<QLineEdit *>(m_text))
            line->selectAll();
        else if (auto *plain = qobject_cast<QPlainTextEdit *>(m_text))
            plain->selectAll();
    }

    QWidget *m_text;
};

bool holdsNoText(QWidget *editor)
{
    if (auto *combo = qobject_cast<QComboBox *>(editor))
        return combo->currentText().isEmpty();
    if (auto *plain = qobject_cast<QPlainTextEdit *>(editor))
        return plain->toPlainText().isEmpty();
    if (auto *line = qobject_cast<QLineEdit *>(editor))
        return line->text().isEmpty();
    return true;
}

} // namespace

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
        connect(combo, &QComboBox::currentTextChanged, self, [self, combo]() { emit self->commitData(combo); });
        editor = combo;
    } else if (column == multiLineColumn) {
        auto *text = new QPlainTextEdit(parent);
        text->setObjectName(QStringLiteral("cellMultiLine"));
        text->setTabChangesFocus(true);
        connect(text, &QPlainTextEdit::textChanged, self, [self, text]() { emit self->commitData(text); });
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
            connect(line, &QLineEdit::textEdited, self, [self, line]() { emit self->commitData(line); });
        }
    }
    m_active = editor;
    m_fresh = editor;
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
    if (m_fresh == editor) {
        m_fresh = nullptr;
        if (!holdsNoText(editor)) {
            auto *combo = qobject_cast<QComboBox *>(editor);
            QWidget *text = combo ? combo->lineEdit() : editor;
            if (qobject_cast<QLineEdit *>(text) || qobject_cast<QPlainTextEdit *>(text))
                new ReplaceOnFirstKey(text);
        }
    }
}

void DocumentGridDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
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
