#include "runner/engine/ParameterLists.h"

#include "runner/engine/NumberRules.h"
#include "runner/engine/RoutineError.h"
#include "runner/engine/SessionState.h"

#include "platform/Recordset.h"

#include <cmath>

namespace runner::engine {

namespace {

// l and w fractions are parts of an 800-pixel-wide screen, t and h of 600.
void convertFraction(QString &piece)
{
    const QChar code = piece.at(0);
    double screen = 0;
    if (code == u'l' || code == u'w')
        screen = 800;
    else if (code == u't' || code == u'h')
        screen = 600;
    else
        return;
    const QString value = piece.mid(1);
    const double number = NumberRules::LeadingNumber(value);
    if (number > 0 && number < 1) {
        const QString pixels = u' ' + QString::number(qint64(std::floor(number * screen)));
        piece.replace(value, pixels);
    }
}

} // namespace

QString SplitParameterList(const QString &text, ParameterPieceSet &set)
{
    set.pieces.fill(QStringLiteral("0"));
    set.count = 0;

    if (!text.trimmed().endsWith(u')'))
        return text;
    qsizetype open = -1;
    for (qsizetype i = text.size() - 2; i >= 0; --i) {
        if (text.at(i) == u'(') {
            open = i;
            break;
        }
    }
    if (open < 0)
        return text;

    const QString result = text.left(open).trimmed();
    const QStringView content = QStringView(text).mid(open + 1);

    int k = 1;
    QString current;
    for (const QChar c : content) {
        if (c == u',') {
            set.pieces[size_t(k)] = current.trimmed().toLower();
            current.clear();
            if (++k > SessionState::MaxParameterPieces)
                throw RoutineError::subscript();
        } else if (c != u')') {
            current.append(c);
        }
    }
    set.pieces[size_t(k)] = current.trimmed().toLower();

    for (int i = 1; i <= k; ++i) {
        if (!set.pieces[size_t(i)].isEmpty())
            convertFraction(set.pieces[size_t(i)]);
    }
    set.count = qint16(k);
    return result;
}

QString ParseParameterList(const QString &text)
{
    SessionState &s = Session();
    ParameterPieceSet set;
    struct Store
    {
        SessionState &s;
        ParameterPieceSet &set;
        ~Store()
        {
            // On an eleventh piece the caller still sees the pieces stored so far.
            s.ParameterPieces = set.pieces;
            s.ParameterPieceCount = set.count;
        }
    } store{s, set};
    return SplitParameterList(text, set);
}

void TakePlacementPieces(qint16 &left, qint16 &top, qint16 &width, qint16 &height)
{
    const SessionState &s = Session();
    for (int i = 1; i <= SessionState::MaxParameterPieces; ++i) {
        const QString &piece = s.ParameterPieces[size_t(i)];
        qint16 *target = nullptr;
        if (piece.startsWith(u'l'))
            target = &left;
        else if (piece.startsWith(u't'))
            target = &top;
        else if (piece.startsWith(u'w'))
            target = &width;
        else if (piece.startsWith(u'h'))
            target = &height;
        if (target)
            *target = NumberRules::ToInt16(NumberRules::LeadingNumber(piece.mid(1)));
    }
}

QString GetParameterValue(const platform::Recordset &data, const QString &code)
{
    ParseParameterList(NumberRules::FieldText(data.value(QStringLiteral("Parameters"))));
    const SessionState &s = Session();
    for (int i = 1; i <= SessionState::MaxParameterPieces; ++i) {
        const QString &piece = s.ParameterPieces[size_t(i)];
        if (!piece.isEmpty() && piece.left(1).toLower() == code)
            return piece.mid(1);
    }
    return QString();
}

QString ExtractBraceValue(const QString &label, int number)
{
    if (number < 1 || number > SessionState::LabelCount)
        throw RoutineError::subscript();
    QVariant &slot = Session().LabelValues[size_t(number)];
    slot = SessionState::NoLabelValue;

    const qsizetype open = label.indexOf(u'{');
    const qsizetype close = label.indexOf(u'}');
    if (open < 0 || close < 0 || close < open)
        return label;
    const QString inner = label.mid(open + 1, close - open - 1);
    if (inner.isEmpty())
        return QString();
    slot = inner;
    QString result = label;
    result.remove(u'{' + inner.trimmed() + u'}');
    return result.trimmed();
}

qint16 IsConditionOmitted(const QString &omitConditions)
{
    if (!omitConditions.trimmed().endsWith(u')') || omitConditions.size() < 3)
        return 0;
    const QString condition = Session().Identity.ConditionCode.toLower();
    qint16 result = 0;
    QString piece;
    auto finish = [&] {
        if (piece.toLower() == condition)
            result = 1;
        piece.clear();
    };
    for (const QChar c : QStringView(omitConditions).mid(1)) {
        if (c == u',')
            finish();
        else if (c != u')')
            piece.append(c);
    }
    finish();
    return result;
}

} // namespace runner::engine
