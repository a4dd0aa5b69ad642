#pragma once

#include "controls/customitem/SVC.h"

#include <QString>

namespace Vornik {

// "current_question.txt" as the runner hands it over: the item's 98 lines,
// each ended by CR LF, then the line holding the answer's credential.
class QuestionFile
{
public:
    // Reads the file's text (already decoded) into `q`; fields the text
    // lacks keep their values. `token` receives the credential line.
    static void parse(const QString &text, Ques &q, QString &token);

    // The number a text starts with (blanks skipped; 0 when there is none).
    static double leadingNumber(const QString &text);
};

} // namespace Vornik
