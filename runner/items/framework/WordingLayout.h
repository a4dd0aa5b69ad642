#pragma once

#include <QString>

class QWidget;

namespace runner::items {

// The question text of an item window: the wording with earlier answers put
// in for their tags, placed and aligned by the wording's own "param(" list;
// the answer boxes placed by the item's position codes; and labels that name
// ".htm" pages turned into web panes.
class WordingLayout
{
public:
    // Wording2 of the current item and the layout codes on lQuestion.
    static void applyWording(QWidget *window);
    // lQuestion's alignment (RightAlign) and caption.
    static void setQuestionCaption(QWidget *window);
    // The answer boxes of fFillBlank and fThoughtListing.
    static void placeAnswerBoxes(QWidget *window);
    // Every label whose caption (as the researcher wrote it) names a ".htm"
    // page becomes a web pane of the label's place and size.
    static void makeWebPanes(QWidget *window);
};

} // namespace runner::items
