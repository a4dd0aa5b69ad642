#pragma once

#include "runner/output/DataSession.h"
#include "runner/output/ThoughtListingSource.h"

namespace runner::output {

// Fills the layout from the questionnaire files of the session's
// questionnaire list (names relative to the experiment folder): per item its
// response columns with their names and flags. A thought-rating item whose
// listing is declared nowhere stops the build with a message. Database
// failures go to the caller (the experiment reader reports them).
void BuildDataLayout(DataSession &session, const ThoughtListingSource &listings);

// "base_01" .. "base_09", then "base_10", ...
QString NumberedColumnName(const QString &base, int k);

} // namespace runner::output
