#pragma once

#include <QString>

namespace runner::engine {

// Where a document's load error came from, added after the error's own
// number and text so that the experimenter knows which file to mend:
// "\n\nIn <document>, item <n> (<variable>), field <field>." with the parts
// that are not known left out.
QString LoadErrorPlace(const QString &document, int item = 0, const QString &variable = {}, const QString &field = {});

// The errors that the conversion of a field's value raises (Null, type
// mismatch, overflow): for these the field last read is the one at fault.
bool IsFieldValueError(int errorNumber);

} // namespace runner::engine
