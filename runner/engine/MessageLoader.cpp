#include "runner/engine/MessageLoader.h"

#include "runner/engine/MessageFile.h"
#include "runner/engine/SessionState.h"

#include "platform/DialogService.h"
#include "platform/PathHelper.h"
#include "platform/TextCodec.h"

#include <QFileInfo>

namespace runner::engine {

namespace {

enum class Outcome { Read, Missing, LimitReached };

Outcome applyFile(const QString &path, bool requireEndRecord)
{
    const QString found = platform::PathHelper::resolve(path);
    QString text;
    if (!QFileInfo(found).isFile() || !platform::TextCodec::readAll(found, text))
        return Outcome::Missing;
    const MessageFileResult result = ApplyMessageFile(text, requireEndRecord, Session().MessageTable.data());
    return result.limitReached ? Outcome::LimitReached : Outcome::Read;
}

} // namespace

bool LoadMessages()
{
    using platform::PathHelper;
    struct Source
    {
        QString path;
        const char16_t *limitText;
    };
    const Source sources[] = {
        {PathHelper::programPath(QStringLiteral("\\styles\\messages.txt")), u"Loop1 limit reached"},
        {PathHelper::programPath(QStringLiteral("\\styles\\substitute.txt")), u"Loop2 limit reached"},
        {PathHelper::join(Session().Identity.ExperimentFolder, QStringLiteral("substitute.txt")),
         u"Loop3 limit reached"},
    };
    for (const Source &source : sources) {
        const bool base = &source == &sources[0];
        const Outcome outcome = applyFile(source.path, base);
        if (outcome == Outcome::Missing && base)
            return false;
        if (outcome == Outcome::LimitReached) {
            ShowErrorTrap(999, QString::fromUtf16(source.limitText));
            return true;
        }
    }
    return true;
}

void ShowErrorTrap(qint32 number, const QString &description)
{
    const QString text = QStringLiteral("An error has occurred.  Error ") + QString::number(number) +
                         QStringLiteral(". ") + description + QStringLiteral(". Please report it to ") +
                         QString::fromUtf16(SupportAddress) + u'.';
    Session().Answer = platform::MsgBox(text, platform::Msg::OkOnly, QStringLiteral("Sorvanta Error Trapper"));
}

} // namespace runner::engine
