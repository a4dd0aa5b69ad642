#pragma once

#include <QFont>
#include <QString>

namespace runner::engine {

// One of the two fonts of a preference or QuickStyle file.
struct PreferenceFont
{
    QString Name = QStringLiteral("Arial");
    float Size = 12.0f; // points (single precision, as stored)
    bool Bold = false;
    bool Italic = false;

    QFont toQFont() const
    {
        QFont font(Name);
        font.setPointSizeF(Size > 0 ? Size : 12.0);
        font.setBold(Bold);
        font.setItalic(Italic);
        return font;
    }
};

// The experimenter's preferences and the look of the item windows, filled by
// LoadPreferences from the preference file in use (runner shell). Fields from
// WordFolder to ExitPassword change only while no file entry of a session is
// current; a QuickStyle replaces only the fonts and colours.
struct PreferenceSet
{
    QString WordFolder;
    QString WordPerfectFolder;
    bool EditMode = false;
    QString StationCode = QStringLiteral("   "); // exactly three characters, blank-padded
    bool HideLogo = false;
    bool DisableSystemKeys = false;
    QString AlternateDataFolder; // empty = the experiment folder
    // Not the password itself: the salted hash the preference file stores
    // (empty = no session password). Check a typed text with PasswordHash::verify.
    QString ExitPassword;
    PreferenceFont QuestionFont;
    PreferenceFont ResponseFont;
    // Windows RGB numbers (red in the lowest byte).
    qint32 QuestionBackColour = 0x00FFFFFF;
    qint32 QuestionTextColour = 0;
    qint32 ResponseBackColour = 0x00FFFFFF;
    qint32 ResponseTextColour = 0;
};

} // namespace runner::engine
