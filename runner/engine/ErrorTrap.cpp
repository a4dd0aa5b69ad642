#include "runner/engine/ErrorTrap.h"

#include "platform/DatabaseError.h"
#include "platform/DialogService.h"
#include "runner/engine/RoutineError.h"

#include <exception>

namespace runner::engine {

QString ErrorTrap::currentErrorText()
{
    try {
        throw;
    } catch (const RoutineError &error) {
        return QString::number(error.number()) + u' ' + error.description();
    } catch (const platform::DatabaseError &error) {
        return QString::number(error.number()) + u' ' + error.description();
    } catch (const std::exception &error) {
        return QStringLiteral("999 ") + QString::fromLocal8Bit(error.what());
    } catch (...) {
        return QStringLiteral("999 Unknown error");
    }
}

void ErrorTrap::show(const QString &text)
{
    platform::MsgBox(text, platform::Msg::OkOnly, QString());
}

bool ErrorTrap::run(const std::function<void()> &statement)
{
    try {
        statement();
        return true;
    } catch (...) {
        show(currentErrorText());
        return false;
    }
}

bool ErrorTrap::quiet(const std::function<void()> &statement)
{
    try {
        statement();
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace runner::engine
