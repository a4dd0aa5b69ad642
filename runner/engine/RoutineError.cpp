#include "runner/engine/RoutineError.h"

RoutineError::RoutineError(int number, const QString &description)
    : std::runtime_error(QString(QString::number(number) + u' ' + description).toStdString()),
      m_number(number), m_description(description)
{
}

QString RoutineError::describe(int number)
{
    switch (number) {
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
