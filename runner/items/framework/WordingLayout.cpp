#include "runner/items/framework/WordingLayout.h"

#include "runner/engine/NumberRules.h"
#include "runner/engine/ParameterLists.h"
#include "runner/engine/RoutineError.h"
#include "runner/engine/Twips.h"
#include "runner/items/framework/AnswerTags.h"
#include "runner/items/framework/EngineNames.h"
#include "runner/items/framework/FrameworkSession.h"
#include "runner/items/framework/FrameworkState.h"
#include "runner/items/framework/HtmlPanes.h"
#include "runner/items/framework/ItemControls.h"
#include "runner/items/framework/ItemStyling.h"

#include <QLabel>
#include <QWidget>

#include <limits>

namespace runner::items {

namespace {

bool windowSetsOwnCaption(const QString &name)
{
    return name == QLatin1String("fScale") || name == QLatin1String("fMultResp") ||
           name == QLatin1String("fThoughtRate") || name == QLatin1String("fVoiceResponse");
}

// The layout a wording's list asks for; -1 / 0 where a code is not given.
struct QuestionLayout
{
    int alignment = -1;
    double top = 0, left = 0, width = 0, height = 0; // pixels
};

void readPiece(const QString &piece, QuestionLayout &layout)
{
    if (piece.isEmpty())
        return;
    const QChar code = piece.at(0).toLower();
    const double number = NumberRules::LeadingNumber(piece.mid(1));
    if (code == QLatin1Char('a')) {
        if (number == 1 || number == 2)
            layout.alignment = int(number);
    } else if (number > 0) {
        if (code == QLatin1Char('t'))
            layout.top = number;
        else if (code == QLatin1Char('l'))
            layout.left = number;
        else if (code == QLatin1Char('w'))
            layout.width = number;
        else if (code == QLatin1Char('h'))
            layout.height = number;
    }
}

// A piece whose number came from an answer gets the fraction rule the
// list parse gives written numbers: l and w below 1 are parts of 800
// pixels, t and h parts of 600.
QString fractionOfScreen(const QString &piece)
{
    if (piece.isEmpty())
        return piece;
    const QChar code = piece.at(0).toLower();
    const double value = NumberRules::LeadingNumber(piece.mid(1));
    if (value <= 0 || value >= 1)
        return piece;
    if (code == QLatin1Char('l') || code == QLatin1Char('w'))
        return QString(code) + QString::number(NumberRules::RoundHalfEven(value * 800));
    if (code == QLatin1Char('t') || code == QLatin1Char('h'))
        return QString(code) + QString::number(NumberRules::RoundHalfEven(value * 600));
    return piece;
}

void applyLayout(QWidget *question, const QuestionLayout &layout)
{
    if (!question)
        return;
    if (layout.alignment > 0)
        ItemStyling::setAlignment(question, layout.alignment);
    QRect geometry = question->geometry();
    // Pixel values become twips of the design and are shown at the screen's
    // own resolution, which for a design position is the pixel value itself.
    if (layout.top > 0)
        geometry.moveTop(Twips::toPixelsY(layout.top * Twips::perPixelY()));
    if (layout.left > 0)
        geometry.moveLeft(Twips::toPixelsX(layout.left * Twips::perPixelX()));
    if (layout.width > 0)
        geometry.setWidth(Twips::toPixelsX(layout.width * Twips::perPixelX()));
    if (layout.height > 0)
        geometry.setHeight(Twips::toPixelsY(layout.height * Twips::perPixelY()));
    question->setGeometry(geometry);
}

} // namespace

void WordingLayout::applyWording(QWidget *window)
{
    ItemRecord *record = FrameworkSession::currentRecord();
    if (!record)
        return;
    FrameworkState &state = FrameworkState::instance();
    QWidget *question = ItemControls::find(window, QStringLiteral("lQuestion"));
    const QString wording = record->Wording;
    AnswerTags::Insertions insertions;

    // The list is looked for in the wording as the researcher wrote it, and
    // its pieces are read before answers are put in, so that an answer can
    // supply a number to a piece but can never open, close or add to a list.
    const qsizetype start = wording.indexOf(QLatin1String("param("));
    if (start < 0) {
        QString text = wording;
        record->Wording2 = AnswerTags::SubstituteTags(text, &insertions);
        QString html = wording;
        state.Wording2Html = AnswerTags::SubstituteTags(html, nullptr, AnswerTags::Escape::Html);
        if (question)
            AnswerTags::markResearcherText(question, record->Wording2, insertions);
        return;
    }
    QString withList = wording.left(start);
    withList += QString(wording.mid(start)).remove(QStringLiteral("\r\n"));

    ParameterPieceSet set;
    QString prefix;
    bool failed = false;
    try {
        prefix = SplitParameterList(withList, set);
    } catch (const RoutineError &) {
        failed = true; // more than ten pieces: the ten are applied, the text stays whole
    }
    SessionState &session = Session();
    session.ParameterPieces = set.pieces;
    session.ParameterPieceCount = set.count;

    QuestionLayout layout;
    const int filled = failed ? SessionState::MaxParameterPieces : set.count;
    for (int i = 1; i <= filled; ++i) {
        QString piece = set.pieces.at(i);
        QString substituted = piece;
        AnswerTags::SubstituteTags(substituted);
        if (!failed && substituted != piece)
            substituted = fractionOfScreen(substituted);
        readPiece(substituted, layout);
    }
    QString shown = failed ? withList : prefix;
    // The word that opened the list goes even when no list was read, as
    // long as the list parse itself did not fail.
    if (!failed && shown.endsWith(QLatin1String("param")))
        shown.chop(5);
    QString text = shown;
    record->Wording2 = AnswerTags::SubstituteTags(text, &insertions);
    QString html = shown;
    state.Wording2Html = AnswerTags::SubstituteTags(html, nullptr, AnswerTags::Escape::Html);
    if (question) {
        AnswerTags::markResearcherText(question, record->Wording2, insertions);
        applyLayout(question, layout);
    }
}

void WordingLayout::setQuestionCaption(QWidget *window)
{
    auto *question = ItemControls::find<QLabel>(window, QStringLiteral("lQuestion"));
    if (!question)
        return;
    if (FrameworkSession::runnerSettings().RightAlign)
        ItemStyling::setAlignment(question, 1);
    const ItemRecord *record = FrameworkSession::currentRecord();
    if (!record || windowSetsOwnCaption(window->objectName()))
        return;
    if (record->Wording2 != QLatin1String("none"))
        question->setText(record->Wording2);
}

void WordingLayout::placeAnswerBoxes(QWidget *window)
{
    const ItemRecord *record = FrameworkSession::currentRecord();
    if (!record || !window)
        return;
    const QString name = window->objectName();
    const int top = record->Top, left = record->Left, width = record->Width, height = record->Height;
    auto find = [window](const QString &control) { return ItemControls::find(window, control); };
    auto setTop = [](QWidget *w, int y) {
        if (w)
            w->move(w->x(), y);
    };
    auto setLeft = [](QWidget *w, int x) {
        if (w)
            w->move(x, w->y());
    };
    auto setWidth = [](QWidget *w, int value) {
        if (w)
            w->resize(value, w->height());
    };
    auto setHeight = [](QWidget *w, int value) {
        if (w)
            w->resize(w->width(), value);
    };

    if (name == QLatin1String("fFillBlank")) {
        QWidget *box = find(QStringLiteral("txFillBlank"));
        QWidget *multiLine = find(QStringLiteral("txFillBlankML"));
        QWidget *label = find(QStringLiteral("lFillBlank"));
        if (top != 0) {
            setTop(box, top);
            setTop(multiLine, top);
            // The label sits 660 twips below the box's top.
            setTop(label, top + Twips::toPixelsY(660));
        }
        if (width != 0) {
            setWidth(box, width);
            setWidth(multiLine, width);
        }
        if (left != 0) {
            setLeft(box, left);
            setLeft(multiLine, left);
        }
        if (top != 0)
            for (int i = 1; i <= 24; ++i)
                setTop(find(ItemControls::arrayName(QStringLiteral("Box"), i)), top);
    } else if (name == QLatin1String("fThoughtListing")) {
        QWidget *box = find(QStringLiteral("TextThoughtBox"));
        QWidget *counter = find(QStringLiteral("Label1"));
        QWidget *hint = find(QStringLiteral("Label2"));
        if (height != 0)
            setHeight(box, height);
        if (top != 0) {
            setTop(box, top);
            setTop(counter, top);
        }
        if (width != 0) {
            setWidth(box, width);
            if (hint)
                ItemStyling::setAlignment(hint, 0);
        }
        if (left != 0) {
            setLeft(box, left);
            // The counter stands to the left of the box.
            if (counter)
                setLeft(counter, qRound(left - 1.5 * counter->width()));
            setLeft(hint, left);
            if (hint)
                ItemStyling::setAlignment(hint, 0);
        }
        // The hint sits 25 pixels below the box.
        if (box && hint)
            setTop(hint, box->y() + box->height() + 25);
    }
}

void WordingLayout::makeWebPanes(QWidget *window)
{
    if (!window)
        return;
    if (HtmlPanes::HtmlPaneCount() > 0)
        HtmlPanes::ClearHtmlPanes();
    const QList<QWidget *> controls = ItemControls::controls(window);
    for (QWidget *control : controls) {
        auto *label = qobject_cast<QLabel *>(control);
        if (!label)
            continue;
        const QString caption = label->text();
        // Of a caption set from substituted text only what the researcher
        // wrote may name a page; an answer can never open one.
        const QString written = AnswerTags::writtenText(label, caption);
        if (!written.contains(QLatin1String(".htm")))
            continue;
        const double left = Twips::fromPixelsX(label->x()), top = Twips::fromPixelsY(label->y());
        const double width = Twips::fromPixelsX(label->width()), height = Twips::fromPixelsY(label->height());
        constexpr double maxValue = std::numeric_limits<qint16>::max();
        constexpr double minValue = std::numeric_limits<qint16>::min();
        if (qMax(qMax(left, top), qMax(width, height)) > maxValue ||
            qMin(qMin(left, top), qMin(width, height)) < minValue)
            continue; // cannot be handed on; stays a label
        QString file = caption;
        HtmlPanes::AddHtmlPane(qint16(qRound(left)), qint16(qRound(top)), qint16(qRound(width)), qint16(qRound(height)),
                               file);
    }
}

} // namespace runner::items
