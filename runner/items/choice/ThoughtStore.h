#pragma once

#include "runner/output/ThoughtListingSource.h"

#include <QString>

namespace runner::items {

// The session's thought listings and listed thoughts, over the session
// state: the listings the experiment declares (filled by the experiment
// reader at session start; the data layout gives a rating item one column
// per thought its listing accepts), the listings presented so far with
// their thoughts (written by the thought-listing window), and the listing
// the current thought-rating item rates (set by CheckRating). Entries count
// from 1; everything is emptied with the session.
class ThoughtStore final : public output::ThoughtListingSource
{
public:
    static ThoughtStore &instance();

    // ---- Declared listings ----
    int ThoughtListingCount() const override;
    QString ListingName(int entry) const override;
    int MaxThoughts(int entry) const override;

    // ---- Presented listings ----
    int PresentedListingCount() const;
    QString PresentedName(int entry) const;
    int PresentedLimit(int entry) const;
    int ThoughtCount(int entry) const;
    // The listing on screen: a new entry, or when the item was presented
    // before in this run of its questionnaire (after a go-back) the entry
    // that the rating of its name rates (EntryNamed) again. Its name and
    // limit are set and its count starts at 0. Returns the entry number.
    int RegisterListing(bool seenBefore, const QString &name, int limit);
    // Thought number `thought` of an entry, exactly as typed, counted in the
    // entry's ThoughtCount. The table grows when a session presents more
    // listings, or longer ones, than the experiment declared.
    void StoreThought(int entry, int thought, const QString &text);
    QString ListedThought(int entry, int thought) const;
    // The first entry of that listing name (trimmed, any letter case), 0
    // for none: the entry that the item sequencer's CheckRating hands to
    // the thought rating.
    int EntryNamed(const QString &name) const;

    // ---- The listing being rated ----
    int RatedListing() const;
};

} // namespace runner::items
