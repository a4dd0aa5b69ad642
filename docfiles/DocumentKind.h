#pragma once

#include <QtGlobal>

namespace docfiles {

// The kind of a document, with the codes the editor has always passed.
// ByExtension is what the Open and recent-file commands pass: the file's
// extension decides.
enum class DocumentKind : qint16 {
    ByExtension = 1,
    Questionnaire = 2, // ".que"
    Experiment = 3,    // ".exp"
};

} // namespace docfiles
