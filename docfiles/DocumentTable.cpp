#include "docfiles/DocumentTable.h"

#include <limits>
#include <stdexcept>

namespace docfiles {

DocumentTable &DocumentTable::instance()
{
    static DocumentTable table;
    return table;
}

DocumentRecord &DocumentTable::append()
{
    if (m_records.size() >= std::size_t(std::numeric_limits<int>::max()))
        throw std::length_error("Too many documents opened in one run.");
    DocumentRecord &record = m_records.emplace_back();
    record.Number = DocumentCount();
    return record;
}

DocumentRecord &DocumentTable::record(int number)
{
    if (!contains(number))
        throw std::out_of_range("Subscript out of range: document " + std::to_string(number) + ".");
    return m_records[std::size_t(number - 1)];
}

const DocumentRecord &DocumentTable::record(int number) const
{
    return const_cast<DocumentTable *>(this)->record(number);
}

} // namespace docfiles
