#include "runner/items/web/FormFields.h"

#include "platform/TextCodec.h"
#include "runner/engine/ResponseStore.h"
#include "runner/engine/SessionState.h"
#include "runner/items/framework/EngineNames.h"
#include "runner/output/SessionDataOutput.h"

#include <QStringDecoder>

namespace runner::items {

namespace {

int hexValue(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - '0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - 'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - 'A' + 10;
    return -1;
}

} // namespace

QString FormFields::decode(const QString &text)
{
    // Escapes are collected as bytes so that a character sent as several
    // UTF-8 bytes comes out whole; everything else is kept as it came.
    QString out;
    QByteArray pending;
    auto flush = [&] {
        if (pending.isEmpty())
            return;
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString decoded = utf8.decode(pending);
        out += utf8.hasError() ? platform::TextCodec::decode(pending) : decoded;
        pending.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'%' && i + 2 < text.size() && hexValue(text.at(i + 1)) >= 0 && hexValue(text.at(i + 2)) >= 0) {
            pending.append(char(hexValue(text.at(i + 1)) * 16 + hexValue(text.at(i + 2))));
            i += 2;
            continue;
        }
        flush();
        out += c == u'+' ? QChar(u' ') : c;
    }
    flush();
    return out;
}

QList<FormFields::Field> FormFields::parse(const QString &submission)
{
    QList<Field> fields;
    const QStringList parts = submission.split(u'&');
    for (const QString &part : parts) {
        const qsizetype eq = part.indexOf(u'=');
        if (eq < 0)
            continue;
        fields.append({part.left(eq).toLower(), decode(part.mid(eq + 1)).trimmed()});
    }
    return fields;
}

QString FormFields::submission(const QByteArray &body, const QString &query)
{
    QString text = platform::TextCodec::decode(body);
    // Body and query are two lists of fields: they are joined as such, so
    // that the last field of one does not run into the first of the other.
    if (!query.isEmpty())
        text += (text.isEmpty() ? QString() : QStringLiteral("&")) + query;
    return text;
}

FormFields::Result FormFields::capture(const QString &submission, const QString &finishingField, qint32 responseTime)
{
    Result result;
    if (submission.size() <= 2)
        return result;
    result.captured = true;
    SessionState &s = Session();
    const output::DataLayout &layout = output::SessionDataOutput::Layout();
    const int q = s.CurrentQuestionnaire;
    const int item = s.CurrentItem;
    const int columns = s.ColumnsPerItem.contains(q, item) ? s.ColumnsPerItem(q, item).toInt() : 0;
    for (const Field &field : parse(submission)) {
        if (!finishingField.isEmpty() && field.name == finishingField.toLower())
            result.finishingSent = true;
        for (int col = 1; col <= columns; ++col) {
            if (layout.column(q, item, col).ColumnName.toLower() != field.name)
                continue;
            if (ResponseStore::store(q, item, col, field.value, responseTime))
                ++result.stored;
        }
    }
    return result;
}

} // namespace runner::items
