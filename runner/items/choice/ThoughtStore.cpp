#include "runner/items/choice/ThoughtStore.h"

#include "runner/engine/SessionState.h"
#include "runner/items/framework/EngineNames.h"

namespace runner::items {

namespace {

template <typename T> void ensureEntry(QList<T> &list, int entry)
{
    while (list.size() <= entry)
        list.append(T{});
}

void ensureEntry(QStringList &list, int entry)
{
    while (list.size() <= entry)
        list.append(QString());
}

} // namespace

ThoughtStore &ThoughtStore::instance()
{
    static ThoughtStore store;
    return store;
}

int ThoughtStore::ThoughtListingCount() const
{
    return Session().ThoughtVariableCount;
}

QString ThoughtStore::ListingName(int entry) const
{
    return Session().ThoughtVariableNames.value(entry);
}

int ThoughtStore::MaxThoughts(int entry) const
{
    return Session().ThoughtVariableSizes.value(entry);
}

int ThoughtStore::PresentedListingCount() const
{
    return Session().ThoughtListingCount;
}

QString ThoughtStore::PresentedName(int entry) const
{
    return Session().ThoughtListingName.value(entry);
}

int ThoughtStore::PresentedLimit(int entry) const
{
    return Session().ThoughtListingLimit.value(entry);
}

int ThoughtStore::ThoughtCount(int entry) const
{
    return Session().ThoughtCount.value(entry);
}

int ThoughtStore::RegisterListing(bool seenBefore, const QString &name, int limit)
{
    SessionState &s = Session();
    // Presented again after a go-back, the listing takes up its own entry,
    // the one its rating rates: the most recent entry overall may belong to
    // a later listing that the participant went back from, whose thoughts
    // would then be lost while this listing's rating rated its old thoughts.
    int entry = 0;
    if (seenBefore)
        entry = EntryNamed(name);
    if (entry == 0)
        entry = ++s.ThoughtListingCount;
    ensureEntry(s.ThoughtListingName, entry);
    ensureEntry(s.ThoughtListingLimit, entry);
    ensureEntry(s.ThoughtCount, entry);
    s.ThoughtListingName[entry] = name;
    s.ThoughtListingLimit[entry] = qint16(limit);
    s.ThoughtCount[entry] = 0;
    return entry;
}

void ThoughtStore::StoreThought(int entry, int thought, const QString &text)
{
    SessionState &s = Session();
    if (entry < 1 || entry > s.ThoughtListingCount || thought < 1)
        return;
    Array2D<QString> &table = s.ThoughtTexts;
    if (entry > table.upper1() || thought > table.upper2()) {
        Array2D<QString> grown(qMax(entry, table.upper1()), qMax(thought, table.upper2()));
        for (int row = 0; row <= table.upper1(); ++row)
            for (int column = 0; column <= table.upper2(); ++column)
                grown(row, column) = table(row, column);
        table = grown;
    }
    table(entry, thought) = text;
    ++s.ThoughtCount[entry];
}

QString ThoughtStore::ListedThought(int entry, int thought) const
{
    const Array2D<QString> &table = Session().ThoughtTexts;
    return table.contains(entry, thought) ? table(entry, thought) : QString();
}

int ThoughtStore::EntryNamed(const QString &name) const
{
    const SessionState &s = Session();
    const QString wanted = name.trimmed().toLower();
    for (int entry = 1; entry <= s.ThoughtListingCount; ++entry)
        if (s.ThoughtListingName.value(entry).trimmed().toLower() == wanted)
            return entry;
    return 0;
}

int ThoughtStore::RatedListing() const
{
    return Session().RatedListing;
}

} // namespace runner::items
