#include "runner/output/DataFolderLock.h"

#include "platform/DialogService.h"
#include "platform/InterProcessLock.h"

#include <QDir>
#include <QFileInfo>

#include <map>
#include <memory>

using namespace Qt::StringLiterals;

namespace runner::output {

namespace {

int &waitMs()
{
    static int ms = 10000;
    return ms;
}

struct Holding
{
    std::unique_ptr<platform::InterProcessLock> lock;
    int users = 0;
};

std::map<QString, Holding> &holdings()
{
    static std::map<QString, Holding> held;
    return held;
}

} // namespace

QString DataFolderLock::lockPath(const QString &dataRoot, const QString &stemBase)
{
    return QDir::cleanPath(dataRoot + u"/data/"_s + stemBase + u".lock"_s);
}

void DataFolderLock::setWaitMs(int ms)
{
    waitMs() = ms;
}

DataFolderLock::DataFolderLock(const QString &dataRoot, const QString &stemBase) : m_path(lockPath(dataRoot, stemBase))
{
    if (!holdings().count(m_path)) {
        auto lock = std::make_unique<platform::InterProcessLock>(m_path);
        // A folder that cannot hold the lock file (missing, read-only) is
        // written without it; its writes fail and are told on their own.
        while (QDir(QFileInfo(m_path).absolutePath()).exists() && !lock->tryLock(waitMs())) {
            const QString holder = lock->holder();
            if (holder.isEmpty() && !QFileInfo::exists(m_path))
                break;
            const int answer = platform::MsgBox(
                u"The data files of "_s + stemBase + u" in "_s +
                    QDir::toNativeSeparators(QFileInfo(m_path).absolutePath()) + u" are being written by "_s +
                    (holder.isEmpty() ? u"another station"_s : holder) + u" (lock file "_s +
                    QFileInfo(m_path).fileName() +
                    u").\n\nOK waits for it again; Cancel writes this session's data now, without waiting."_s,
                int(platform::Msg::OkCancel) + platform::Msg::Exclamation);
            if (answer != platform::Msg::Ok)
                break;
        }
        if (!lock->isLocked())
            return;
        holdings()[m_path].lock = std::move(lock);
    }
    ++holdings()[m_path].users;
    m_held = true;
}

DataFolderLock::~DataFolderLock()
{
    if (!m_held)
        return;
    auto it = holdings().find(m_path);
    if (it != holdings().end() && --it->second.users == 0)
        holdings().erase(it); // unlocks
}

} // namespace runner::output
