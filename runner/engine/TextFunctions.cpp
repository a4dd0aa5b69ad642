#include "runner/engine/TextFunctions.h"

namespace runner::engine {

QString RemoveAll(const QString &find, const QString &text)
{
    if (find.isEmpty())
        return text;
    QString result = text;
    for (int removed = 0; removed < 100; ++removed) {
        const qsizetype at = result.indexOf(find);
        if (at < 0)
            return result;
        if (result.size() == find.size())
            return QString();
        result.remove(at, find.size());
    }
    return result;
}

QString TrimBlanks(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == u' ')
        ++begin;
    while (end > begin && text.at(end - 1) == u' ')
        --end;
    return text.mid(begin, end - begin);
}

QString CsvField(const QString &text)
{
    QString field = text;
    return field.replace(u',', u' ');
}

bool BreaksLine(QChar c)
{
    return c.unicode() < 0x20 || c.unicode() == 0x7f || c.category() == QChar::Separator_Line ||
           c.category() == QChar::Separator_Paragraph;
}

QString OneLine(const QString &text)
{
    QString line = text;
    for (QChar &c : line) {
        if (BreaksLine(c))
            c = u' ';
    }
    return line;
}

} // namespace runner::engine
