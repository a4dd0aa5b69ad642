#pragma once

#include "docfiles/DocumentRecord.h"

#include <deque>

namespace docfiles {

// Every document of the editor's run, numbered from 1 in the order they
// were opened. Records are never removed or reused while the editor runs, so
// a window's number stays valid for its whole life. The count is 32 bits
// wide: the 16-bit count of old ran out at 32767 documents in one run.
class DocumentTable
{
public:
    // The editor's one table.
    static DocumentTable &instance();

    int DocumentCount() const { return int(m_records.size()); }
    bool contains(int number) const { return number >= 1 && number <= DocumentCount(); }

    // Appends a record numbered DocumentCount() + 1. References to records
    // stay valid as the table grows.
    DocumentRecord &append();

    // Throws std::out_of_range for a number outside 1 .. DocumentCount().
    DocumentRecord &record(int number);
    const DocumentRecord &record(int number) const;

    // Forgets every record, as a new run of the editor starts (tests).
    void clear() { m_records.clear(); }

private:
    std::deque<DocumentRecord> m_records;
};

} // namespace docfiles
