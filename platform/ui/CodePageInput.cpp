#include "platform/ui/CodePageInput.h"

#include "platform/TextCodec.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>
#include <QValidator>

namespace platform {

namespace {

// A line box refuses an edit whose result its validator calls invalid, as
// it refuses one beyond its maximum length.
class CodePageValidator final : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override { return TextCodec::canEncode(input) ? Acceptable : Invalid; }
};

} // namespace

void CodePageInput::restrict(QLineEdit *box)
{
    box->setValidator(new CodePageValidator(box));
}

void CodePageInput::restrict(QPlainTextEdit *box)
{
    // A text box has no validator: what an edit inserted (typed, pasted,
    // dropped or composed) is looked at as soon as it is in, and taken out
    // again within the same edit and undo step, before the box is laid out
    // or painted and before textChanged. The document does not announce
    // this second change by another contentsChange, so a listener to that
    // signal connected after this one would be told the first one's range.
    QTextDocument *document = box->document();
    QObject::connect(document, &QTextDocument::contentsChange, box,
                     [box = QPointer<QPlainTextEdit>(box)](int position, int, int added) {
                         if (!box || added <= 0)
                             return;
                         QTextDocument *document = box->document();
                         QTextCursor cursor(document);
                         cursor.setPosition(position);
                         cursor.setPosition(std::min(position + added, document->characterCount() - 1),
                                            QTextCursor::KeepAnchor);
                         const QString inserted = cursor.selectedText();
                         if (TextCodec::canEncode(inserted))
                             return;
                         QString kept;
                         for (const QChar c : inserted) {
                             // Paragraph breaks come as U+2029 here; they are line ends of the text.
                             if (c == QChar::ParagraphSeparator || TextCodec::canEncode(QStringView(&c, 1)))
                                 kept += c;
                         }
                         cursor.joinPreviousEditBlock();
                         cursor.insertText(kept);
                         cursor.endEditBlock();
                     });
}

} // namespace platform
