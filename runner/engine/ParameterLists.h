#pragma once

#include <QString>
#include <QtGlobal>

#include <array>

namespace platform {
class Recordset;
}

namespace runner::engine {

// The trailing parameter lists of the document columns, "5(p7, t0.25, d30)":
// up to ten comma-separated pieces in the last parentheses, each a code
// letter and its value, trimmed and lower-cased.

// The pieces of one parse, as ParameterPieces holds them: elements
// 1..count are pieces, every other element the text "0".
struct ParameterPieceSet
{
    std::array<QString, 11> pieces;
    qint16 count = 0;
};

// Splits text into set (pure; used by ParseParameterList and the fuzz target).
// Returns the text before the list, trimmed, or the text unchanged when it
// carries no list. An eleventh piece throws RoutineError 9 with count 0 and
// the pieces stored so far left in set.
QString SplitParameterList(const QString &text, ParameterPieceSet &set);

// SplitParameterList into the session's ParameterPieces / ParameterPieceCount.
QString ParseParameterList(const QString &text);

// The l, t, w and h pieces of the list parsed last into the four numbers,
// each rounded to 16 bits (a later piece wins; other codes are left alone).
void TakePlacementPieces(qint16 &left, qint16 &top, qint16 &width, qint16 &height);

// The value (piece less its code letter) of the first piece with that code
// letter in the "Parameters" field of the recordset's current row, or "".
// Parses that field with ParseParameterList. A missing field or no current
// row throws platform::DatabaseError; a null field throws RoutineError 94.
QString GetParameterValue(const platform::Recordset &data, const QString &code);

// The label without its part in braces; records the braced text (untrimmed)
// in LabelValues(number), or NoLabelValue. number outside 1..12 throws
// RoutineError 9.
QString ExtractBraceValue(const QString &label, int number);

// 1 when the session's ConditionCode is named in an omit-conditions text
// such as "(2,4)", else 0.
qint16 IsConditionOmitted(const QString &omitConditions);

} // namespace runner::engine
