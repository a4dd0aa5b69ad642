#pragma once

namespace runner::engine {

// The presentation order of a questionnaire's items and a condition's files.
// Rows sharing a nonzero WGR change places among themselves (WGR2: the row
// shown in a row's stead); runs of adjacent rows sharing a nonzero BGR are
// blocks that change places (BGR2: the row the block order puts at each
// position). 0 keeps a row, or a run of rows, in its place. The row shown at
// position p is WGR2 of row BGR2 of row p.
//
// A group number below 0 or above the row count, or a BGR equal to the
// sentinel -1 on row 1, throws RoutineError 9 to the calling reader.

// Over Session().ItemTable, elements 1..ItemCount.
void RandomiseItemsWithinGroups();
void RandomiseItemBlocks();

// Over Session().FileList, entries 1..FileCount. A WGR above FileCount is
// first reported in an information box. A WGR that is not a whole number is
// rounded (halves to even) for both its presence and its membership.
void RandomiseFilesWithinGroups();
void RandomiseFileBlocks();

} // namespace runner::engine
