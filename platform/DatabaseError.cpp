#include "platform/DatabaseError.h"

namespace platform {

DatabaseError::DatabaseError(DatabaseErrorKind kind, const QString &description)
    : DatabaseError(kind, description, numberOf(kind))
{
}

DatabaseError::DatabaseError(DatabaseErrorKind kind, const QString &description, int number)
    : std::runtime_error(description.toStdString()), m_kind(kind), m_description(description), m_number(number)
{
}

int DatabaseError::numberOf(DatabaseErrorKind kind)
{
    switch (kind) {
    case DatabaseErrorKind::NoCurrentRecord:
        return 3021;
    case DatabaseErrorKind::FileNotFound:
        return 3024;
    case DatabaseErrorKind::NotADatabase:
        return 3343;
    case DatabaseErrorKind::TableNotFound:
        return 3078;
    case DatabaseErrorKind::FieldNotFound:
        return 3265;
    case DatabaseErrorKind::AlreadyExists:
        return 3204;
    case DatabaseErrorKind::ReadOnly:
        return 3051;
    case DatabaseErrorKind::TypeConversion:
        return 3421;
    case DatabaseErrorKind::Overflow:
        return 3349;
    case DatabaseErrorKind::Sql:
        break;
    }
    return 3000;
}

} // namespace platform
