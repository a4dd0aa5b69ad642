#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtGlobal>

namespace runner::engine {

// Small file, folder, shell and registry routines the runner's windows share.
// None of them reports an error to the user.

// Not 0 (the length of the full path plus one) when the file exists, 0 when
// it does not. Windows paths ("stimuli\Face1.JPG") are accepted; a name is
// found without regard to case when its exact spelling is missing; a name
// without a folder is looked for in the current folder.
qint32 FileExists(const QString &path);

// The missing-value code of "missing.txt" (its lines; none when the file is
// missing or unreadable): the first field of the first line (a lone CR ends
// the line too; other control characters are dropped), without its quotes,
// trimmed; "99" when that is empty, 0, no number or one beyond a
// double's range.
QString MissingValueCode(const QStringList &lines);

// Creates an absolute folder path level by level (at most 20 levels) and,
// with stay -1, makes it the current folder; with stay 0 the current folder
// is left as it was. Returns -1 when every level was entered, 0 otherwise (a
// relative path creates nothing). The caller's path never ends with a
// separator afterwards.
qint16 MakeAndEnterFolder(QString &path, qint16 stay);

// A colour number (text, red in the low byte) as six hexadecimal digits
// RRGGBB. A text that is not a number throws RoutineError 13; a number
// outside 32 bits throws RoutineError 6.
QString ColourToHtmlHex(const QString &colour);

// Moves a file or folder into the desktop trash (its callers have asked the
// experimenter first); the outcome is not reported.
void RecycleFile(const QString &path);

// Opens "\help\html\" + topic of the program folder with the desktop's handler.
void OpenHelpTopic(const QString &topic);

// The registry roots the runner reads.
enum class RegistryRoot : quint32 {
    ClassesRoot = 0x80000000u,
    CurrentUser = 0x80000001u,
    LocalMachine = 0x80000002u,
};

// The settings application that stands in for the registry: section
// "<root name>\<sub key>" (for example
// "HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Windows\CurrentVersion\App Paths\tachyra.exe"),
// key = value name ("@" for a key's default value). A value written as
// "dword:<decimal>" reads as a 32-bit number.
inline constexpr char16_t RegistryApplication[] = u"Sorvanta Registry";

// Reads a text or 32-bit number value, or returns the default when the key
// or value is missing. A text value loses its surrounding blanks and one
// trailing blank or NUL. An "App Paths\<program>" entry that is not in the
// store answers from the program found on PATH: "Path" gives its folder,
// the default value its full path.
QVariant ReadRegistryValue(RegistryRoot root, const QString &subKey, const QString &valueName,
                           const QVariant &defaultValue);

} // namespace runner::engine
