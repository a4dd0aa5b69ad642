#pragma once

#include <QString>

namespace platform {

// The system names files as Windows paths ("\styles\messages.txt",
// "Stimuli\Face1.JPG") and often lower-cases them. This helper maps them to
// this platform's paths and finds existing files without regard to case.
class PathHelper
{
public:
    // "\" -> "/"; a leading drive ("C:") is kept as it stands (it is not a path here).
    static QString toNative(const QString &windowsPath);
    // An absolute path here starts with "/" (after toNative).
    static bool isAbsolute(const QString &path);
    // The folder of the executable, without a trailing separator. Tests may override it.
    // Works before the QCoreApplication exists (then read from /proc/self/exe).
    static QString programFolder();
    static void setProgramFolder(const QString &folder); // empty restores the executable's folder
    // A path of the system's own files under the program folder:
    // programPath("\styles\messages.txt") -> <program folder>/styles/messages.txt,
    // resolved without regard to case as resolve() does.
    static QString programPath(const QString &windowsRelative);
    // Joins a folder and a (Windows or native) relative path; leading separators
    // of `relative` are dropped and ".." is taken apart by text, as Windows does.
    static QString join(const QString &folder, const QString &relative);
    // Returns the existing file or folder that the path names, matching each
    // component exactly first and then without regard to case (of several
    // entries matching so, the first in code-point order); when nothing
    // exists returns toNative(path) unchanged. Relative paths resolve against
    // the current folder and stay relative.
    static QString resolve(const QString &path);
    static bool exists(const QString &path); // exists(resolve(path))
};

} // namespace platform
