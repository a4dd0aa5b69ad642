#include "runner/items/framework/ItemStyling.h"

#include "runner/engine/ColourNumber.h"
#include "runner/engine/SessionShell.h"
#include "runner/items/framework/EngineNames.h"
#include "runner/items/framework/FrameworkSession.h"
#include "runner/items/framework/ItemControls.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace runner::items {

Q_LOGGING_CATEGORY(lcStyling, "sorvanta.styling")

namespace {

// A QuickStyle name from a document names a file in the experiment folder
// or in "styles"; it may not climb out of them.
bool climbsOut(const QString &name)
{
    QString native = name;
    native.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return native.split(QLatin1Char('/')).contains(QStringLiteral(".."));
}

void applyName(const QString &styleName)
{
    QString name = styleName;
    if (name.toLower() == QLatin1String("off")) {
        SessionShell::instance().LoadPreferences(QString());
        return;
    }
    if (climbsOut(name)) {
        qCWarning(lcStyling) << "QuickStyle name leaves its folder, not loaded:" << name;
        return;
    }
    SessionShell::instance().LoadPreferences(name);
}

int scalePoints()
{
    const ItemRecord *record = FrameworkSession::currentRecord();
    if (!record)
        return 0;
    bool ok = false;
    const double points = record->ParVal.trimmed().toDouble(&ok);
    return ok && points > 0 ? int(points + 1e-9) : 0; // "For i = 1 To n" stops below a fractional n
}

void styleArray(QWidget *window, const QString &base, int count, const PreferenceFont &font,
                ItemStyling::FontParts parts, const qint32 *textColour, const qint32 *backColour, bool rightAlign)
{
    for (int i = 1; i <= count; ++i)
        if (QWidget *control = ItemControls::find(window, ItemControls::arrayName(base, i)))
            ItemStyling::styleControl(control, font, parts, textColour, backColour, rightAlign);
}

} // namespace

void ItemStyling::applyQuickStyle()
{
    const int item = FrameworkSession::currentItem();
    const FileEntry *entry = FrameworkSession::currentFile();
    if (entry && !entry->QuickStyle.isEmpty() && (item == 0 || item == 1)) {
        applyName(entry->QuickStyle);
        return;
    }
    const ItemRecord *record = FrameworkSession::currentRecord();
    if (item >= 1 && record && !record->QuickStyle.isEmpty())
        applyName(record->QuickStyle);
}

void ItemStyling::setWindowBlack(QWidget *window)
{
    if (window)
        setBackColour(window, 0);
}

void ItemStyling::stylePicture1(QWidget *window)
{
    if (QWidget *picture = ItemControls::find(window, QStringLiteral("Picture1")))
        setBackColour(picture, FrameworkSession::preferences().QuestionBackColour);
}

void ItemStyling::styleQuestion(QWidget *window)
{
    QWidget *question = ItemControls::find(window, QStringLiteral("lQuestion"));
    if (!question)
        return;
    const PreferenceSet &prefs = FrameworkSession::preferences();
    // The alignment from RightAlign is set by the wording layout, after the
    // wording's own alignment code.
    styleControl(question, prefs.QuestionFont, FontParts::All, &prefs.QuestionTextColour, nullptr, false);
}

void ItemStyling::styleWindowControls(QWidget *window)
{
    if (!window)
        return;
    const PreferenceSet &prefs = FrameworkSession::preferences();
    const bool right = FrameworkSession::runnerSettings().RightAlign;
    const QString name = window->objectName();
    const qint32 *qText = &prefs.QuestionTextColour;
    const qint32 *rText = &prefs.ResponseTextColour;
    const qint32 *rBack = &prefs.ResponseBackColour;
    auto style = [&](const QString &control, const PreferenceFont &font, FontParts parts, const qint32 *text,
                     const qint32 *back, bool align) {
        if (QWidget *widget = ItemControls::find(window, control))
            styleControl(widget, font, parts, text, back, align);
    };

    if (name == QLatin1String("fFillBlank")) {
        style(QStringLiteral("lFillBlank"), prefs.QuestionFont, FontParts::NameSize, qText, nullptr, false);
        style(QStringLiteral("txFillBlank"), prefs.ResponseFont, FontParts::All, rText, rBack, right);
        styleArray(window, QStringLiteral("Box"), 24, prefs.ResponseFont, FontParts::All, rText, rBack, false);
    } else if (name == QLatin1String("fEssay")) {
        style(QStringLiteral("Text1"), prefs.ResponseFont, FontParts::All, rText, rBack, right);
    } else if (name == QLatin1String("fScale") || name == QLatin1String("fThoughtRate") ||
               name == QLatin1String("fMultResp") || name == QLatin1String("fVoiceResponse")) {
        const int points = scalePoints();
        styleArray(window, QStringLiteral("lText"), points, prefs.QuestionFont, FontParts::All, qText, nullptr, false);
        const bool buttons = name == QLatin1String("fScale") || name == QLatin1String("fThoughtRate");
        styleArray(window, buttons ? QStringLiteral("bResponse") : QStringLiteral("chkResponse"), points,
                   prefs.QuestionFont, FontParts::NameOnly, nullptr, nullptr, false);
    } else if (name == QLatin1String("fThoughtListing")) {
        style(QStringLiteral("Label1"), prefs.QuestionFont, FontParts::NameSize, qText, nullptr, false);
        style(QStringLiteral("Label2"), prefs.QuestionFont, FontParts::NameSize, qText, nullptr, false);
        style(QStringLiteral("TextThoughtBox"), prefs.ResponseFont, FontParts::All, rText, rBack, right);
    } else if (name == QLatin1String("fRank")) {
        if (QWidget *shape = ItemControls::find(window, QStringLiteral("Shape2")))
            setBackColour(shape, prefs.ResponseBackColour); // back and fill colour alike
        style(QStringLiteral("Label3"), prefs.ResponseFont, FontParts::All, rText, nullptr, false);
        style(QStringLiteral("Label2"), prefs.ResponseFont, FontParts::All, rText, nullptr, false);
    }
}

void ItemStyling::styleControl(QWidget *control, const PreferenceFont &font, FontParts parts, const qint32 *textColour,
                               const qint32 *backColour, bool rightAlign)
{
    if (!control)
        return;
    QFont qfont = control->font();
    qfont.setFamily(font.Name);
    const qint16 characterSet = FrameworkSession::runnerSettings().CharacterSet;
    if (characterSet != -1) {
        // Qt's fonts are Unicode and have no character set; the number is kept
        // on the control for anything that hands the font on (the custom-item file).
        control->setProperty("CharacterSet", int(characterSet));
    }
    if (rightAlign && FrameworkSession::runnerSettings().RightAlign)
        setAlignment(control, 1);
    if (parts != FontParts::NameOnly && font.Size > 0)
        qfont.setPointSizeF(font.Size);
    if (parts == FontParts::All) {
        qfont.setBold(font.Bold);
        qfont.setItalic(font.Italic);
    }
    control->setFont(qfont);
    if (textColour)
        setTextColour(control, *textColour);
    if (backColour)
        setBackColour(control, *backColour);
}

namespace {

void setColour(QWidget *control, qint32 colour, std::initializer_list<QPalette::ColorRole> roles)
{
    QPalette palette = control->palette();
    const QColor c = ColourNumber::toColor(colour);
    for (QPalette::ColorRole role : roles)
        palette.setColor(role, c);
    control->setPalette(palette);
}

// A control's back colour is the one colour it fills itself with: the face
// of a button, the field of a text box, the window colour of anything else.
// Only that role is set, because a palette passes on to the children: the
// black of an item window must not become the face of the point buttons and
// boxes standing on it, nor Picture1's colour the field of its text boxes.
QPalette::ColorRole backRole(const QWidget *control)
{
    if (qobject_cast<const QAbstractButton *>(control))
        return QPalette::Button;
    if (qobject_cast<const QLineEdit *>(control) || qobject_cast<const QAbstractScrollArea *>(control) ||
        qobject_cast<const QAbstractSpinBox *>(control) || qobject_cast<const QComboBox *>(control))
        return QPalette::Base;
    return QPalette::Window;
}

} // namespace

void ItemStyling::setBackColour(QWidget *control, qint32 colour)
{
    setColour(control, colour, {backRole(control)});
    control->setAutoFillBackground(true);
}

void ItemStyling::setTextColour(QWidget *control, qint32 colour)
{
    setColour(control, colour, {QPalette::WindowText, QPalette::Text, QPalette::ButtonText});
}

void ItemStyling::setAlignment(QWidget *control, int alignment)
{
    Qt::Alignment horizontal = Qt::AlignLeft;
    if (alignment == 1)
        horizontal = Qt::AlignRight;
    else if (alignment == 2)
        horizontal = Qt::AlignHCenter;
    if (auto *label = qobject_cast<QLabel *>(control)) {
        label->setAlignment(horizontal | (label->alignment() & Qt::AlignVertical_Mask));
    } else if (auto *edit = qobject_cast<QLineEdit *>(control)) {
        edit->setAlignment(horizontal | Qt::AlignVCenter);
    } else if (auto *text = qobject_cast<QTextEdit *>(control)) {
        QTextOption option = text->document()->defaultTextOption();
        option.setAlignment(horizontal);
        text->document()->setDefaultTextOption(option);
    } else if (auto *plain = qobject_cast<QPlainTextEdit *>(control)) {
        QTextOption option = plain->document()->defaultTextOption();
        option.setAlignment(horizontal);
        plain->document()->setDefaultTextOption(option);
    }
}

int ItemStyling::alignment(const QWidget *control)
{
    Qt::Alignment a;
    if (auto *label = qobject_cast<const QLabel *>(control))
        a = label->alignment();
    else if (auto *edit = qobject_cast<const QLineEdit *>(control))
        a = edit->alignment();
    else if (auto *text = qobject_cast<const QTextEdit *>(control))
        a = text->document()->defaultTextOption().alignment();
    else if (auto *plain = qobject_cast<const QPlainTextEdit *>(control))
        a = plain->document()->defaultTextOption().alignment();
    if (a & Qt::AlignRight)
        return 1;
    if (a & Qt::AlignHCenter)
        return 2;
    return 0;
}

} // namespace runner::items
