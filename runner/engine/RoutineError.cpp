#include "runner/engine/RoutineError.h"

#include "platform/DatabaseError.h"

#include <new>

namespace runner::engine {

RoutineError::RoutineError(int number, const QString &description)
    : std::runtime_error(QString(QString::number(number) + u' ' + description).toStdString()), m_number(number),
      m_description(description)
{
}

QString RoutineError::describe(int number)
{
    switch (number) {
    case InvalidProcedureCall:
        return QStringLiteral("Invalid procedure call or argument");
    case OutOfMemory:
        return QStringLiteral("Out of memory");
    case Overflow:
        return QStringLiteral("Overflow");
    case SubscriptOutOfRange:
        return QStringLiteral("Subscript out of range");
    case TypeMismatch:
        return QStringLiteral("Type mismatch");
    case BadFileName:
        return QStringLiteral("Bad file name or number");
    case FileNotFound:
        return QStringLiteral("File not found");
    case InputPastEndOfFile:
        return QStringLiteral("Input past end of file");
    case PathNotFound:
        return QStringLiteral("Path not found");
    case InvalidUseOfNull:
        return QStringLiteral("Invalid use of Null");
    default:
        return QStringLiteral("Application-defined or object-defined error");
    }
}

RoutineError RoutineError::current()
{
    try {
        throw;
    } catch (const RoutineError &error) {
        return error;
    } catch (const platform::DatabaseError &error) {
        return RoutineError(error.number(), error.description());
    } catch (const std::bad_alloc &) {
        return RoutineError(OutOfMemory, describe(OutOfMemory));
    } catch (const std::exception &error) {
        return RoutineError(51, QString::fromLocal8Bit(error.what()));
    } catch (...) {
        return RoutineError(51, QStringLiteral("Internal error"));
    }
}

} // namespace runner::engine
