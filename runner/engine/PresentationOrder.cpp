#include "runner/engine/PresentationOrder.h"

#include "runner/engine/NumberRules.h"
#include "runner/engine/RandomSource.h"
#include "runner/engine/RoutineError.h"
#include "runner/engine/SessionState.h"

#include "platform/DialogService.h"

#include <vector>

namespace runner::engine {

namespace {

// A uniformly random permutation of 1..n by rejection: every slot is drawn
// again while it is taken, as the original draws.
std::vector<int> drawOrder(int n)
{
    std::vector<int> order(size_t(n) + 1, 0);
    std::vector<bool> taken(size_t(n) + 1, false);
    RandomSource &random = RandomSource::instance();
    for (int i = 1; i <= n; ++i) {
        int r = 0;
        do {
            r = random.draw(n);
        } while (r < 1 || r > n || taken[size_t(r)]);
        taken[size_t(r)] = true;
        order[size_t(i)] = r;
    }
    return order;
}

// The within-group algorithm over group numbers of rows 1..n; returns the
// WGR2 of every row (index 0 unused).
std::vector<int> withinGroups(const std::vector<int> &group, int n)
{
    std::vector<bool> present(size_t(n) + 1, false);
    for (int k = 1; k <= n; ++k) {
        const int g = group[size_t(k)];
        if (g < 0 || g > n)
            throw RoutineError::subscript();
        present[size_t(g)] = true;
    }
    std::vector<int> result(size_t(n) + 1, 0);
    for (int g = 0; g <= n; ++g) {
        if (!present[size_t(g)])
            continue;
        std::vector<int> members{0};
        for (int k = 1; k <= n; ++k) {
            if (group[size_t(k)] == g)
                members.push_back(k);
        }
        const int size = int(members.size()) - 1;
        if (g == 0) {
            for (int i = 1; i <= size; ++i)
                result[size_t(members[size_t(i)])] = members[size_t(i)];
            continue;
        }
        const std::vector<int> order = drawOrder(size);
        for (int i = 1; i <= size; ++i)
            result[size_t(members[size_t(i)])] = members[size_t(order[size_t(i)])];
    }
    return result;
}

// The block algorithm. startsBlock(k): row k's BGR differs from row k-1's;
// randomised(k): row k's BGR is not 0. Returns BGR2 by position (index 0 unused).
template <typename StartsBlock, typename Randomised>
std::vector<int> blocks(int n, StartsBlock startsBlock, Randomised randomised)
{
    RandomSource::instance().seedFromClock();
    std::vector<std::vector<int>> members{{}};
    std::vector<bool> fixed{false};
    std::vector<int> randomisedBlocks{0};
    for (int k = 1; k <= n; ++k) {
        if (startsBlock(k)) {
            members.push_back({k});
            const bool isRandomised = randomised(k);
            fixed.push_back(!isRandomised);
            if (isRandomised)
                randomisedBlocks.push_back(int(members.size()) - 1);
        } else {
            if (members.size() == 1) // row 1 equal to the sentinel: no block to join
                throw RoutineError::subscript();
            members.back().push_back(k);
        }
    }
    const int blockCount = int(members.size()) - 1;
    const int m = int(randomisedBlocks.size()) - 1;
    const std::vector<int> order = drawOrder(m);

    std::vector<int> result(size_t(n) + 1, 0);
    int position = 0;
    int nextShuffled = 1;
    for (int slot = 1; slot <= blockCount; ++slot) {
        const int block = fixed[size_t(slot)] ? slot : randomisedBlocks[size_t(order[size_t(nextShuffled++)])];
        for (const int row : members[size_t(block)])
            result[size_t(++position)] = row;
    }
    return result;
}

void requireRows(qsizetype tableSize, int n)
{
    if (n < 0 || tableSize < qsizetype(n) + 1)
        throw RoutineError::subscript();
}

} // namespace

void RandomiseItemsWithinGroups()
{
    SessionState &s = Session();
    const int n = s.ItemCount;
    requireRows(s.ItemTable.size(), n);
    std::vector<int> group(size_t(n) + 1, 0);
    for (int k = 1; k <= n; ++k)
        group[size_t(k)] = s.ItemTable[k].WGR;
    const std::vector<int> result = withinGroups(group, n);
    for (int k = 1; k <= n; ++k)
        s.ItemTable[k].WGR2 = qint16(result[size_t(k)]);
}

void RandomiseItemBlocks()
{
    SessionState &s = Session();
    const int n = s.ItemCount;
    requireRows(s.ItemTable.size(), n);
    s.ItemTable[0].BGR = -1;
    const QList<ItemRecord> &items = s.ItemTable;
    const std::vector<int> result = blocks(
        n, [&](int k) { return items[k].BGR != items[k - 1].BGR; }, [&](int k) { return items[k].BGR != 0; });
    for (int p = 1; p <= n; ++p)
        s.ItemTable[p].BGR2 = qint16(result[size_t(p)]);
}

void RandomiseFilesWithinGroups()
{
    SessionState &s = Session();
    const int n = s.FileCount;
    requireRows(s.FileList.size(), n);
    std::vector<int> group(size_t(n) + 1, 0);
    for (int k = 1; k <= n; ++k) {
        const QString &text = s.FileList[k].WGR;
        const double number = NumberRules::RoundHalfEven(NumberRules::LeadingNumber(text));
        if (number > n) {
            platform::MsgBox(QStringLiteral("WGR values can not exceed the total number of files within "
                                            "the current condition. In this case, ") +
                                 text + QStringLiteral(" exceeds ") + QString::number(s.FileCount) + u'.',
                             platform::Msg::Information);
            throw RoutineError::subscript();
        }
        if (number < 0)
            throw RoutineError::subscript();
        group[size_t(k)] = int(number);
    }
    const std::vector<int> result = withinGroups(group, n);
    for (int k = 1; k <= n; ++k)
        s.FileList[k].WGR2 = QString::number(result[size_t(k)]);
}

void RandomiseFileBlocks()
{
    SessionState &s = Session();
    const int n = s.FileCount;
    requireRows(s.FileList.size(), n);
    s.FileList[0].BGR = QStringLiteral("-1");
    const QList<FileEntry> &files = s.FileList;
    const std::vector<int> result = blocks(
        n, [&](int k) { return files[k].BGR != files[k - 1].BGR; },
        [&](int k) { return NumberRules::LeadingNumber(files[k].BGR) != 0; });
    for (int p = 1; p <= n; ++p)
        s.FileList[p].BGR2 = QString::number(result[size_t(p)]);
}

} // namespace runner::engine
