#pragma once

#include <QString>

#include <stdexcept>

namespace runner::engine {

// A failure inside one of the runner's routines, carried to the caller that
// traps it. The number and description are the ones the system shows in its
// error boxes ("6 Overflow", "9Subscript out of range", ...), so each kind
// of failure keeps the number the original routines raised for it.
class RoutineError : public std::runtime_error
{
public:
    enum Number : int {
        InvalidProcedureCall = 5,
        Overflow = 6,
        OutOfMemory = 7,
        SubscriptOutOfRange = 9,
        TypeMismatch = 13,
        BadFileName = 52,
        FileNotFound = 53,
        InputPastEndOfFile = 62,
        PathNotFound = 76,
        InvalidUseOfNull = 94,
        LimitReached = 999,
    };

    RoutineError(int number, const QString &description);

    int number() const { return m_number; }
    QString description() const { return m_description; }

    // The system's own description of a numbered failure.
    static QString describe(int number);

    // The number and description of the exception in flight, whatever its
    // kind (a database error keeps the engine's number); call only in a catch block.
    static RoutineError current();

    static RoutineError overflow() { return RoutineError(Overflow, describe(Overflow)); }
    static RoutineError subscript() { return RoutineError(SubscriptOutOfRange, describe(SubscriptOutOfRange)); }
    static RoutineError typeMismatch() { return RoutineError(TypeMismatch, describe(TypeMismatch)); }
    static RoutineError invalidUseOfNull() { return RoutineError(InvalidUseOfNull, describe(InvalidUseOfNull)); }

private:
    int m_number;
    QString m_description;
};

} // namespace runner::engine
