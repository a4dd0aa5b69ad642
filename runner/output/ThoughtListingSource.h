#pragma once

#include <QString>

namespace runner::output {

// The thought listings that the experiment declares (the listing table of the
// session's thought store), numbered from 1, as the data layout reads them to
// give a thought-rating item one column per thought its listing accepts.
class ThoughtListingSource
{
public:
    virtual ~ThoughtListingSource() = default;
    virtual int ThoughtListingCount() const = 0;
    virtual QString ListingName(int entry) const = 0;
    virtual int MaxThoughts(int entry) const = 0;
};

} // namespace runner::output
