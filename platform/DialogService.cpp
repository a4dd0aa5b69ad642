#include "platform/DialogService.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcDialogService, "sorvanta.dialogs.wiring")

namespace platform {

namespace {

constexpr int buttonsMask = 0x0f;
constexpr int defaultMask = 0x300;

// Boxes quote outside text (names, paths, playlist entries); laying out a
// line of millions of characters would hold the program for minutes.
constexpr qsizetype ReadableLine = 500;
constexpr qsizetype ReadableText = 5000;

// What a program without a dialog service meets: nothing is shown, each box
// is logged as the wiring fault it is, and the caller gets the answer of a
// box that nobody can see (its default button, an empty text).
class UnwiredDialogService final : public DialogService
{
public:
    int MsgBox(const QString &prompt, int flags, const QString &) override
    {
        missing("MsgBox", prompt);
        return Msg::defaultResultOf(flags);
    }
    QString InputBox(const QString &prompt, const QString &, const QString &) override
    {
        missing("InputBox", prompt);
        return {};
    }
    QString GetOpenFileName(const QString &caption, const QString &, const QString &) override
    {
        missing("GetOpenFileName", caption);
        return {};
    }
    QString GetSaveFileName(const QString &caption, const QString &, const QString &) override
    {
        missing("GetSaveFileName", caption);
        return {};
    }
    QString GetExistingFolder(const QString &caption, const QString &) override
    {
        missing("GetExistingFolder", caption);
        return {};
    }

private:
    static void missing(const char *call, const QString &text)
    {
        qCCritical(lcDialogService,
                   "%s: no dialog service is installed (a wiring fault of the program), nothing is "
                   "shown: %s",
                   call, qUtf8Printable(Msg::readable(text)));
    }
};

} // namespace

QList<int> Msg::resultsOf(int flags)
{
    switch (flags & buttonsMask) {
    case OkCancel:
        return {Ok, Cancel};
    case AbortRetryIgnore:
        return {Abort, Retry, Ignore};
    case YesNoCancel:
        return {Yes, No, Cancel};
    case YesNo:
        return {Yes, No};
    case RetryCancel:
        return {Retry, Cancel};
    default:
        return {Ok};
    }
}

QString Msg::readable(const QString &text)
{
    if (text.size() <= ReadableLine && !text.contains(u'\n'))
        return text;
    QStringList lines = text.left(ReadableText).split(u'\n');
    for (QString &line : lines)
        if (line.size() > ReadableLine)
            line = line.left(ReadableLine) + u'\u2026';
    QString readable = lines.join(u'\n');
    if (text.size() > ReadableText && !readable.endsWith(u'\u2026'))
        readable += u'\u2026';
    return readable;
}

int Msg::defaultResultOf(int flags)
{
    const QList<int> results = resultsOf(flags);
    return results.value((flags & defaultMask) >> 8, results.first());
}

DialogService &DialogService::fallback()
{
    static UnwiredDialogService unwired;
    return unwired;
}

} // namespace platform
