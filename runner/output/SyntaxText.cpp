#include "runner/output/SyntaxText.h"

using namespace Qt::StringLiterals;

namespace runner::output {

void SyntaxText::namingNotes()
{
    line(u"*. "_s);
    line(u"* Note that reaction times are represented by a 't' added to the corresponding."_s);
    line(u"* variable names."_s);
    line(u"*."_s);
    line(u"* Questions that gather multiple responses (e.g., thought listings) are represented."_s);
    line(u"* by an incremental index appended to variable name (e.g., tlist1, tlist2, tlist3, etc.)."_s);
    line(u"*."_s);
    line(u"* Notes for an SPSS-friendly input file:."_s);
    line(u"*."_s);
    line(u"* Be sure that your variable names do not exceed 8 characters (the limit for SPSS)."_s);
    line(u"*   It is important to double check this because Sorvanta appends characters to."_s);
    line(u"*   certain variable names (e.g., RTs, thought listings, thought ratings).  If a variable."_s);
    line(u"*   name exceeds 8 characters, simply rename it to something that makes sense to you."_s);
}

void SyntaxText::formattingNotes()
{
    line(u"* Current formatting is very general and can changed.  A * is used."_s);
    line(u"*     to indicate a number, and (A25) is used to indicate a character string."_s);
    line(u"*     of up to 25 letters/numbers.  The value 25 may be changed, from as low as 1."_s);
    line(u"*     to as high as 255 if you wish to allocate less or greater space, respectively."_s);
    line(u"*."_s);
    line();
}

void SyntaxText::dataListOpening(const QString &dataFile)
{
    line(u"data list file '"_s + quoted(dataFile) + u"' free"_s);
    write(u"   /"_s);
}

void SyntaxText::closing()
{
    write(u"."_s);
    endLine();
    line();
    line(u"* A sample command."_s);
    // SPSS takes the subcommand with or without "="; PSPP only with it.
    line(u"frequencies/variables=cond date."_s);
    line();
    line();
}

void SyntaxText::line(const QString &text)
{
    write(text);
    endLine();
}

void SyntaxText::write(const QString &text)
{
    m_text += text;
    const qsizetype lastBreak = text.lastIndexOf(u'\n');
    if (lastBreak >= 0)
        m_lineStart = m_text.size() - text.size() + lastBreak + 1;
}

void SyntaxText::placeAt(int column, const QString &text)
{
    if (lineLength() >= column)
        endLine();
    m_text += QString(column - 1 - lineLength(), u' ');
    m_text += text;
}

void SyntaxText::endLine()
{
    m_text += QStringLiteral("\r\n");
    m_lineStart = m_text.size();
}

QString SyntaxText::name(const QString &name)
{
    QString safe = name;
    for (QChar &c : safe) {
        if (!(c.isLetterOrNumber() || c == u'_' || c == u'@' || c == u'#' || c == u'$'))
            c = u'_';
    }
    return safe;
}

QString SyntaxText::quoted(const QString &text)
{
    QString doubled = text;
    return doubled.replace(u'\'', QStringLiteral("''"));
}

} // namespace runner::output
