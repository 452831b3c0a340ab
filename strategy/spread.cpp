// The second moment of the points to come, beside their mean: at a booking of gain g into a
// state of mean m' and second moment s', the choice adds g^2 + 2 g m' + s' to the second
// moment and g + m' to the mean; a throw averages both; a choice (the best booking, the best
// keep) takes both of the option whose mean is highest, as the play for the expected total
// does. Eight upper sums of one free mask are solved side by side, as in the value solver.

#include "strategy/spread.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstring>
#include <mutex>
#include <thread>

#include "game/checked_array.h"
#include "strategy/cache.h"
#include "strategy/simulation.h"

namespace velkaro::strategy {
namespace {

#if defined(__SANITIZE_THREAD__)
#define VELKARO_SPREAD_CLONES
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define VELKARO_SPREAD_CLONES
#endif
#endif
#ifndef VELKARO_SPREAD_CLONES
// Each function marked with this is compiled twice, for AVX2 and for the baseline machine, and the
// variant that fits the processor is chosen when the program is loaded. Under ThreadSanitizer the
// macro is empty and one plain version is built.
#define VELKARO_SPREAD_CLONES __attribute__((target_clones("avx2", "default")))
#endif

// Upper sums solved side by side. An Octet is two Quads of four doubles, so changing this number
// means changing Octet, Load and TakeHigher with it.
constexpr int kLanes = 8;

// Vector extension types: arithmetic and comparisons work on each element, and a comparison of two
// Quads gives a Mask4 with all bits set in the elements where it holds.
typedef double Quad __attribute__((vector_size(32)));
typedef long long Mask4 __attribute__((vector_size(32)));
struct Octet {
    Quad lo, hi;
};
// Mean and second moment of eight lanes.
struct Pair {
    // s is the mean of the square, not the variance. Averaging over throws is linear in the mean
    // of the square but not in the variance, so the deviation is formed only at the very end, in
    // StoreLayer.
    Octet m, s;
};

[[gnu::always_inline]] inline Quad Pick(Mask4 take, Quad a, Quad b) { return take ? a : b; }
// `best` becomes `other` in the lanes where other's mean is higher.
[[gnu::always_inline]] inline void TakeHigher(Pair& best, const Pair& other) {
    // Both masks are taken before best.m is overwritten, because the second moments must follow
    // the choice made by the old means. The comparison is strict, so on equal means the option
    // seen first stays, with its own second moment.
    const Mask4 lo = other.m.lo > best.m.lo;
    const Mask4 hi = other.m.hi > best.m.hi;
    best.m.lo = Pick(lo, other.m.lo, best.m.lo);
    best.m.hi = Pick(hi, other.m.hi, best.m.hi);
    best.s.lo = Pick(lo, other.s.lo, best.s.lo);
    best.s.hi = Pick(hi, other.s.hi, best.s.hi);
}

// The graph of DiceSpace copied into flat arrays for the inner loops. `up` holds six entries for
// each keep below firstRoll, the keep after adding one die of face 1..6. The keeps with one die
// fewer than k are down[downStart[k]] up to, not including, down[downStart[k + 1]]. `probability`
// is indexed by roll minus firstRoll.
struct Links {
    int keeps = 0;
    int firstRoll = 0;
    std::vector<std::int32_t> up;
    std::vector<std::int32_t> downStart;
    std::vector<std::int32_t> down;
    std::vector<double> probability;
};

// Both tables are built on the first call, and the initialisation of function statics is
// thread-safe. The reference stays valid for the rest of the program, so workers share it without
// locking.
const Links& LinksOf(int dice) {
    static const auto make = [](int n) {
        const DiceSpace& ds = DiceSpace::Of(n);
        Links l;
        l.keeps = ds.KeepCount();
        l.firstRoll = ds.FirstRoll();
        // Only keeps with a die still to throw have an entry; the full rolls start at firstRoll.
        for (int k = 0; k < l.firstRoll; ++k)
            for (int f = 1; f <= 6; ++f) l.up.push_back(ds.Up(k, f));
        for (int k = 0; k < l.keeps; ++k) {
            l.downStart.push_back(static_cast<std::int32_t>(l.down.size()));
            for (int f = 1; f <= 6; ++f)
                if (ds.Down(k, f) >= 0) l.down.push_back(ds.Down(k, f));
        }
        // One entry past the last keep, so that downStart[k + 1] also exists for the last k.
        l.downStart.push_back(static_cast<std::int32_t>(l.down.size()));
        for (int r = l.firstRoll; r < l.keeps; ++r) l.probability.push_back(ds.RollProbability(r));
        return l;
    };
    static const Links five = make(5);
    static const Links six = make(6);
    return dice == 5 ? five : six;
}

// One free cell prepared for BookAll. The pointers lead into the means and seconds of a Workspace
// and hold until the next SolveChunk call refills those vectors.
struct CellTerm {
    int cell = 0;
    int face = 0;
    // Lower cell: kLanes means and second moments of the state after (add the points); upper
    // cell: per count of the face, kLanes means and second moments of the booking, complete.
    const double* mean = nullptr;
    const double* second = nullptr;
};

// A vector of doubles is not sure to start on a 32-byte boundary, so this type lowers the
// alignment to that of a double and the compiler emits unaligned loads.
typedef double UnalignedQuad __attribute__((vector_size(32), aligned(8)));
[[gnu::always_inline]] inline Octet Load(const double* p) {
    return {*reinterpret_cast<const UnalignedQuad*>(p), *reinterpret_cast<const UnalignedQuad*>(p + 4)};
}

// Fills o[r] for the full rolls only, with the best booking of each roll in each lane; the entries
// of smaller keeps are left for TwoThrows. At least one term is needed, otherwise the kNone start
// value would remain as the mean.
VELKARO_SPREAD_CLONES void BookAll(const CardModel& card, const Links& l, const CellTerm* terms, int termCount,
                                   Pair* __restrict o) {
    const DiceSpace& ds = DiceSpace::Of(card.dice);
    const int cells = card.Cells();
    for (int r = l.firstRoll; r < l.keeps; ++r) {
        const Quad none = {kNone, kNone, kNone, kNone};
        const Quad zero = {0, 0, 0, 0};
        Pair best{{none, none}, {zero, zero}};
        const std::int16_t* points = &card.points[static_cast<std::size_t>((r - l.firstRoll) * cells)];
        const DiceCounts& counts = ds.Counts(r);
        for (int i = 0; i < termCount; ++i) {
            const CellTerm& t = terms[i];
            Pair option;
            // A lower cell's points depend on the roll but not on the upper sum, so one number
            // serves all eight lanes. With p = 25, m' = 100 and s' = 10100 the mean becomes 125
            // and the second moment 10100 + 625 + 5000 = 15725. The variance stays 100, as it must
            // when a constant is added.
            if (t.face == 0) {
                const double p = points[t.cell];
                const Quad pq = {p, p, p, p};
                const Octet m = Load(t.mean);
                const Octet s = Load(t.second);
                option.m = {m.lo + pq, m.hi + pq};
                option.s = {s.lo + pq * pq + 2.0 * pq * m.lo, s.hi + pq * pq + 2.0 * pq * m.hi};
            } else {
                // In an upper cell only the number of dice showing its face matters, so the
                // finished booking is looked up: three of the face start at element 24.
                const std::ptrdiff_t at =
                    static_cast<std::ptrdiff_t>(counts[static_cast<std::size_t>(t.face)]) * kLanes;
                option.m = Load(t.mean + at);
                option.s = Load(t.second + at);
            }
            TakeHigher(best, option);
        }
        o[r] = best;
    }
}

// Works in place. On entry the rolls hold their best booking; after the first level they hold
// their value with one throw left, after the second with two. The entries of smaller keeps are
// overwritten at each level.
VELKARO_SPREAD_CLONES void TwoThrows(const Links& l, Pair* __restrict o) {
    const Quad sixth = {1.0 / 6, 1.0 / 6, 1.0 / 6, 1.0 / 6};
    for (int level = 0; level < 2; ++level) {
        // Downwards, because up[f] has one die more and a higher index, and must already be
        // averaged. Adding the missing dice one at a time, each face with 1/6, gives the same
        // average as throwing them together.
        for (int k = l.firstRoll - 1; k >= 0; --k) {
            const std::int32_t* up = &l.up[static_cast<std::size_t>(6 * k)];
            Pair sum = o[up[0]];
            for (int f = 1; f < 6; ++f) {
                const Pair& a = o[up[f]];
                sum.m.lo += a.m.lo;
                sum.m.hi += a.m.hi;
                sum.s.lo += a.s.lo;
                sum.s.hi += a.s.hi;
            }
            o[k] = {{sum.m.lo * sixth, sum.m.hi * sixth}, {sum.s.lo * sixth, sum.s.hi * sixth}};
        }
        // Upwards, because the keeps with one die fewer have lower indexes and already hold the
        // best of their own sub-keeps. Comparing with these direct neighbours therefore covers
        // each sub-multiset of k. A roll starts from its own entry, which stands for keeping all
        // the dice. Keep 0 has nothing below it and is skipped.
        for (int k = 1; k < l.keeps; ++k) {
            Pair best = o[k];
            for (std::int32_t d = l.downStart[static_cast<std::size_t>(k)];
                 d < l.downStart[static_cast<std::size_t>(k) + 1]; ++d)
                TakeHigher(best, o[l.down[static_cast<std::size_t>(d)]]);
            o[k] = best;
        }
    }
}

// Scratch memory of one worker, reused from chunk to chunk to save allocations. It must not be
// shared between threads.
struct Workspace {
    std::vector<double> keepSpace;  // aligned by hand to 32 bytes
    Pair* Keeps(int count) {
        // The four extra doubles leave room to move the start to a 32-byte boundary, which the
        // aligned Pair accesses need. For an address with remainder 16 the start moves by 16
        // bytes, or two doubles. Old contents are not cleared, and the pointer is good until the
        // next call.
        keepSpace.resize(static_cast<std::size_t>(count) * (sizeof(Pair) / sizeof(double)) + 4);
        auto address = reinterpret_cast<std::uintptr_t>(keepSpace.data());
        return reinterpret_cast<Pair*>(keepSpace.data() + ((32 - address % 32) % 32) / sizeof(double));
    }
    std::vector<double> means, seconds;
    std::vector<CellTerm> cellTerms;
};

// The finished layer with one free cell fewer. `first` is the state index of its element 0, so it
// is subtracted from each layout index before reading.
struct Layer {
    const double* mean;
    const double* second;
    std::size_t first;
};

// Solves up to eight neighbouring upper sums of one free mask, from laneBegin on: prepare the
// bookings from the layer below, book each roll, go back through two throws, then average over the
// first throw. Chunks write separate ranges of the output, so workers need no lock.
void SolveChunk(const CardModel& card, const Links& l, const StateLayout& layout, Layer below, double* outMean,
                double* outSecond, std::size_t outFirst, std::uint32_t mask, int laneBegin, Workspace& w) {
    const std::vector<int>& lanes = layout.Lanes(mask);
    // The last chunk of a mask may be shorter: with 20 lanes the one starting at 16 has 4. The
    // unused lanes are calculated from the zeros set below and never written out.
    const int laneCount = std::min(kLanes, static_cast<int>(lanes.size()) - laneBegin);
    const int n = card.dice;
    const std::size_t termSize = static_cast<std::size_t>((n + 1) * kLanes);
    w.means.assign(static_cast<std::size_t>(card.Cells()) * termSize, 0.0);
    w.seconds.assign(w.means.size(), 0.0);
    w.cellTerms.clear();
    for (int i = 0; i < card.Cells(); ++i) {
        if (!(mask >> i & 1)) continue;
        const std::uint32_t after = mask & ~(std::uint32_t{1} << i);
        double* tm = &w.means[static_cast<std::size_t>(i) * termSize];
        double* ts = &w.seconds[static_cast<std::size_t>(i) * termSize];
        const int face = card.face[static_cast<std::size_t>(i)];
        if (face == 0) {
            // Booking a lower cell changes neither the booked upper cells nor the upper sum. The
            // mask after it has the same lanes in the same order, so a straight copy is enough.
            const std::size_t at = layout.Offset(after) + static_cast<std::size_t>(laneBegin) - below.first;
            for (int j = 0; j < laneCount; ++j) {
                tm[j] = below.mean[at + static_cast<std::size_t>(j)];
                ts[j] = below.second[at + static_cast<std::size_t>(j)];
            }
        } else {
            for (int k = 0; k <= n; ++k) {
                for (int j = 0; j < laneCount; ++j) {
                    const int u = lanes[static_cast<std::size_t>(laneBegin + j)];
                    const int p = face * k * card.column;
                    // The sum is capped as the layout stores it, and the gain includes whatever
                    // bonus the step earns. If the cap were 63 with bonus[63] = 35 and bonus[50] =
                    // 0, four sixes in column 1 from u = 50 would give p = 24, u2 = 63 and g = 59.
                    const int u2 = std::min(card.cap, u + p);
                    const double g =
                        p + card.bonus[static_cast<std::size_t>(u2)] - card.bonus[static_cast<std::size_t>(u)];
                    // The booking makes the lanes differ from those of `mask`, so each target
                    // state has to be looked up by its own upper sum.
                    const std::size_t at = layout.Index(after, u2) - below.first;
                    const double m = below.mean[at];
                    tm[k * kLanes + j] = g + m;
                    ts[k * kLanes + j] = g * g + 2 * g * m + below.second[at];
                }
            }
        }
        w.cellTerms.push_back({i, face, tm, ts});
    }
    Pair* keeps = w.Keeps(l.keeps);
    BookAll(card, l, w.cellTerms.data(), static_cast<int>(w.cellTerms.size()), keeps);
    TwoThrows(l, keeps);
    double m[kLanes] = {};
    double s[kLanes] = {};
    // The first throw uses all the dice, so the value before it is the average of the rolls
    // weighted by their probability. The keeps hold the values with two throws left at this point.
    for (int r = l.firstRoll; r < l.keeps; ++r) {
        const double p = l.probability[static_cast<std::size_t>(r - l.firstRoll)];
        alignas(32) double lm[kLanes];
        alignas(32) double ls[kLanes];
        const Pair& v = keeps[r];
        std::memcpy(lm, &v.m, sizeof lm);
        std::memcpy(ls, &v.s, sizeof ls);
        for (int j = 0; j < kLanes; ++j) {
            m[j] += p * lm[j];
            s[j] += p * ls[j];
        }
    }
    const std::size_t at = layout.Offset(mask) + static_cast<std::size_t>(laneBegin) - outFirst;
    for (int j = 0; j < laneCount; ++j) {
        outMean[at + static_cast<std::size_t>(j)] = m[j];
        outSecond[at + static_cast<std::size_t>(j)] = s[j];
    }
}

// The standard deviations of one layer, stored like the values: round(deviation x scale) with
// the layer's scale the largest power of two that keeps them below 65536.
double StoreLayer(const std::vector<double>& mean, const std::vector<double>& second, std::size_t first,
                  std::vector<std::uint16_t>& stored) {
    std::vector<double> deviation(mean.size());
    double highest = 0;
    for (std::size_t i = 0; i < mean.size(); ++i) {
        // Rounding can push the difference slightly below zero where the outcome hardly varies;
        // without the max the square root would be NaN.
        deviation[i] = std::sqrt(std::max(0.0, second[i] - mean[i] * mean[i]));
        highest = std::max(highest, deviation[i]);
    }
    // Doubling stops while the highest deviation still fits 16 bits after rounding. For 50 the
    // scale becomes 1024 (51200), since 2048 would give 102400. A layer of zeros would double for
    // ever, so 2^20 is the limit.
    double scale = 1;
    while (highest * scale * 2 < 65535.0 && scale < (1 << 20)) scale *= 2;
    for (std::size_t i = 0; i < deviation.size(); ++i)
        stored[first + i] = static_cast<std::uint16_t>(std::lround(deviation[i] * scale));
    return scale;
}

}  // namespace

// Goes through the layers by rising number of free cells, since a state depends only on states
// with one free cell fewer. The work is split by mask and chunk of lanes within a layer, and a
// layer is finished before the next one starts.
std::optional<SpreadTable> SpreadTable::Compute(const CardModel& card, int threads, const ProgressFn& progress,
                                                std::stop_token stop) {
    const StateLayout layout(card);
    const Links& links = LinksOf(card.dice);
    const int cells = card.Cells();
    struct Item {
        std::uint32_t mask;
        int laneBegin;
    };
    std::vector<std::vector<Item>> layers(static_cast<std::size_t>(cells + 1));
    std::size_t totalItems = 0;
    // Mask 0 has no cell to book and is handled as layer 0 below, so layers[0] stays empty.
    for (std::uint32_t mask = 1; mask <= card.FullMask(); ++mask) {
        const int laneCount = static_cast<int>(layout.Lanes(mask).size());
        for (int b = 0; b < laneCount; b += kLanes) {
            layers[static_cast<std::size_t>(std::popcount(mask))].push_back({mask, b});
            ++totalItems;
        }
    }
    std::vector<std::uint16_t> stored(layout.StateCount());
    std::vector<double> scales;
    // With no free cell nothing is to come: the bonus has already been counted in the gains of the
    // bookings that reached it. Mean and second moment are therefore zero.
    std::vector<double> belowMean(layout.LayerSize(0), 0.0);
    std::vector<double> belowSecond(layout.LayerSize(0), 0.0);
    scales.push_back(StoreLayer(belowMean, belowSecond, 0, stored));
    const int workers = WorkerCount(threads);
    std::atomic<std::size_t> done{0};
    std::mutex progressMutex;
    for (int free = 1; free <= cells; ++free) {
        const std::vector<Item>& items = layers[static_cast<std::size_t>(free)];
        std::vector<double> mean(layout.LayerSize(free), 0.0);
        std::vector<double> second(layout.LayerSize(free), 0.0);
        const Layer from{belowMean.data(), belowSecond.data(), layout.LayerFirst(free - 1)};
        const std::size_t first = layout.LayerFirst(free);
        // Workers claim blocks of 32 items from this counter, so no item is solved twice and
        // faster workers take more. The stop request is looked at once per block.
        std::atomic<std::size_t> next{0};
        constexpr std::size_t kBlock = 32;
        auto work = [&] {
            Workspace w;
            for (;;) {
                if (stop.stop_requested()) return;
                const std::size_t begin = next.fetch_add(kBlock);
                if (begin >= items.size()) return;
                const std::size_t end = std::min(items.size(), begin + kBlock);
                for (std::size_t i = begin; i < end; ++i)
                    SolveChunk(card, links, layout, from, mean.data(), second.data(), first, items[i].mask,
                               items[i].laneBegin, w);
                const std::size_t count = done += end - begin;
                if (progress) {
                    // The callback runs on worker threads; the lock keeps two calls from
                    // overlapping.
                    std::lock_guard lock(progressMutex);
                    progress(std::min(1.0, static_cast<double>(count) / static_cast<double>(totalItems)));
                }
            }
        };
        // No more threads than blocks: 70 items make 3 blocks, so at most 3 threads start. A
        // single block runs on the calling thread.
        const int count = static_cast<int>(std::min<std::size_t>(workers, (items.size() + kBlock - 1) / kBlock));
        if (count <= 1) {
            work();
        } else {
            // The destructor of each jthread joins it, so the layer is complete once this scope
            // ends and can be read without a lock.
            std::vector<std::jthread> pool;
            for (int t = 0; t < count; ++t) pool.emplace_back(work);
        }
        // After a stop the layer may be partly filled, so it must not be stored or used for the
        // next one.
        if (stop.stop_requested()) return std::nullopt;
        scales.push_back(StoreLayer(mean, second, first, stored));
        // Only two layers are held as doubles; the older ones remain just as 16-bit deviations in
        // `stored`.
        belowMean = std::move(mean);
        belowSecond = std::move(second);
    }
    if (progress) progress(1.0);
    return SpreadTable(card, std::move(stored), std::move(scales));
}

// The layout is built from the member card_, as the parameter has been moved from by then. This
// needs card_ to be declared before layout_ in the class, because members are initialised in order
// of declaration.
SpreadTable::SpreadTable(CardModel card, std::vector<std::uint16_t> stored, std::vector<double> scales)
    : card_(std::move(card)), layout_(card_), stored_(std::move(stored)), scales_(std::move(scales)) {
    VELKARO_CHECK(stored_.size() == layout_.StateCount(), "a spread table has one value per state");
    VELKARO_CHECK(static_cast<int>(scales_.size()) == card_.Cells() + 1, "a spread table has one scale per layer");
}

// Takes an uncapped upper sum too, and undoes the scaling of StoreLayer: a stored 51200 in a layer
// of scale 1024 is 50. An upper sum that the booked upper cells cannot make fails the check.
double SpreadTable::Deviation(std::uint32_t freeMask, int u) const {
    if (freeMask == 0) return 0;
    const int rank = layout_.Rank(freeMask, std::min(u, card_.cap));
    VELKARO_CHECK(rank >= 0, "the upper sum is possible for the booked upper cells");
    return stored_[layout_.Offset(freeMask) + static_cast<std::size_t>(rank)] /
           scales_[static_cast<std::size_t>(std::popcount(freeMask))];
}

std::optional<SpreadTable> ReadSpreadTable(const std::filesystem::path& folder, const CardModel& card) {
    const StateLayout layout(card);
    // Spread tables share the cache format of the value tables and are told apart by the column
    // number, shifted by kSpreadColumn. Columns count from 1, so kSpreadColumn itself is free for
    // the factors of CalibrateTripleSpread.
    auto stored = ReadStoredValues(folder, card.rules, kSpreadColumn + card.column, layout.StateCount(),
                                   static_cast<std::size_t>(card.Cells() + 1));
    if (!stored) return std::nullopt;
    // No deviation is above the highest total the cells can score.
    const double highest = HighestTotal(card);
    for (int layer = 0; layer <= card.Cells(); ++layer) {
        const double scale = stored->scales[static_cast<std::size_t>(layer)];
        const auto begin = stored->values.begin() + static_cast<std::ptrdiff_t>(layout.LayerFirst(layer));
        const auto end = begin + static_cast<std::ptrdiff_t>(layout.LayerSize(layer));
        // A layer can hold no states, and then there is no maximum to read. One value too high
        // rejects the whole table, and the caller gets the same empty result as when nothing was
        // read.
        if (begin != end && *std::max_element(begin, end) / scale > highest) return std::nullopt;
    }
    return SpreadTable(card, std::move(stored->values), std::move(stored->scales));
}

// The key must match the one in ReadSpreadTable, or the table would not be found again.
bool WriteSpreadTable(const std::filesystem::path& folder, const SpreadTable& table) {
    return WriteStoredValues(
        folder, {table.Card().rules, kSpreadColumn + table.Card().column, 0.0, table.Scales(), table.Stored()});
}

namespace {

// The factors are stored as round(factor x kTripleSpreadScale).
constexpr double kTripleSpreadScale = 1024;
// The free cells of all three columns together; factor vectors have one entry more, so that they
// can be indexed by that count directly.
constexpr std::size_t kTripleCells = kTripleColumns * kTripleCategoryRows;

}  // namespace

// Plays whole Triple cards by `policy` and compares, at each turn start, the squared miss of the
// expected total with the sum of the column variances. Their ratio, by number of free cells, is
// the factor for that sum. It is a factor on the variance, so a deviation scales with its square
// root.
std::optional<CardSpreadScales> CalibrateTripleSpread(const RuleTable& policy, const std::vector<SpreadTable>& spreads,
                                                      int games, int threads, const ProgressFn& progress,
                                                      std::stop_token stop) {
    const std::vector<const ColumnTable*> columns = policy.Columns();
    VELKARO_CHECK(columns.size() == kTripleColumns && spreads.size() == kTripleColumns, "three columns");
    struct Record {
        std::size_t free;
        double expected;  // the expected final total at the turn start
        double variance;  // the sum of the column variances there
    };
    // One slot per game, written only by the worker that claimed the game, so neither vector needs
    // a lock.
    std::vector<std::vector<Record>> records(static_cast<std::size_t>(games));
    std::vector<int> finals(static_cast<std::size_t>(games));
    std::atomic<int> next{0};
    std::atomic<int> done{0};
    std::mutex progressMutex;
    auto work = [&] {
        for (int g; !stop.stop_requested() && (g = next.fetch_add(1)) < games;) {
            std::vector<Record>& mine = records[static_cast<std::size_t>(g)];
            const Policy play = [&](const Position& p) {
                // Two throws left occurs once per turn, right after the first throw, so each turn
                // gives one record. Nothing has been booked since the turn began, so the masks and
                // upper sums are still those of its start.
                if (p.throwsLeft == 2) {
                    Record r{0, 0, 0};
                    for (std::size_t m = 0; m < kTripleColumns; ++m) {
                        // Columns are numbered from 1 in the game and from 0 in these arrays.
                        const std::uint32_t mask = columns[m]->MaskOf(p, static_cast<int>(m) + 1);
                        r.free += static_cast<std::size_t>(std::popcount(mask));
                        const double d = spreads[m].Deviation(mask, columns[m]->Capped(p.upperSum[m]));
                        r.variance += d * d;
                    }
                    // The expectation must not know the first throw, so the position is set back
                    // to before it: three throws left and no dice.
                    Position start = p;
                    start.throwsLeft = 3;
                    start.dice = {};
                    r.expected = policy.Expected(start);
                    mine.push_back(r);
                }
                return policy.Advise(p).front();
            };
            // The seed depends only on the game number, so the same games are played whatever the
            // number of threads.
            finals[static_cast<std::size_t>(g)] =
                PlayCard(RuleSet::Triple, play, 0x5b7ead0000ULL + static_cast<std::uint64_t>(g));
            const int count = ++done;
            if (progress) {
                std::lock_guard lock(progressMutex);
                progress(static_cast<double>(count) / games);
            }
        }
    };
    {
        std::vector<std::jthread> pool;
        // Starts at 1 because the calling thread works too. The pool is joined at the end of the
        // scope, before the records are read.
        for (int t = 1; t < std::min(WorkerCount(threads), games); ++t) pool.emplace_back(work);
        work();
    }
    if (stop.stop_requested()) return std::nullopt;
    std::vector<double> squares(kTripleCells + 1, 0.0);
    std::vector<double> variances(kTripleCells + 1, 0.0);
    for (std::size_t g = 0; g < records.size(); ++g) {
        for (const Record& r : records[g]) {
            // The final total is known only after the game, so the misses of all its turns are
            // worked out here. Adding them up in game order also keeps the sums independent of
            // thread timing.
            const double miss = finals[g] - r.expected;
            squares[r.free] += miss * miss;
            variances[r.free] += r.variance;
        }
    }
    // The factor changes slowly with n: the records of the neighbouring counts of free cells
    // are pooled, which makes it five times steadier.
    constexpr std::size_t kPool = 2;
    // Entry 0 stays 1, as does any count whose pool has no variance to divide by.
    CardSpreadScales scales(kTripleCells + 1, 1.0);
    for (std::size_t n = 1; n < scales.size(); ++n) {
        double square = 0;
        double variance = 0;
        // The window is cut off at both ends: n = 1 pools 1..3, n = 10 pools 8..12. Squares and
        // variances are summed before dividing, so counts with more variance weigh more.
        for (std::size_t k = n > kPool ? n - kPool : 1; k <= std::min(kTripleCells, n + kPool); ++k) {
            square += squares[k];
            variance += variances[k];
        }
        if (variance <= 0) continue;
        // As stored: the factors read back from the cache are these.
        const double factor = std::clamp(square / variance, 1 / kTripleSpreadScale, 60.0);
        // The lower clamp keeps the stored number at 1 or more, and 60 x 1024 = 61440 still fits
        // 16 bits. A factor of 1.3 becomes 1331 / 1024, about 1.2998.
        scales[n] = std::lround(factor * kTripleSpreadScale) / kTripleSpreadScale;
    }
    return scales;
}

std::optional<CardSpreadScales> ReadTripleSpread(const std::filesystem::path& folder) {
    auto stored = ReadStoredValues(folder, RuleSet::Triple, kSpreadColumn, kTripleCells + 1, 1);
    // The scale is fixed, so a file with another one is refused. The exact comparison works
    // because 1024 is a power of two and has an exact double.
    if (!stored || stored->scales[0] != kTripleSpreadScale) return std::nullopt;
    CardSpreadScales scales;
    for (std::uint16_t v : stored->values) scales.push_back(v / kTripleSpreadScale);
    // Every factor is one the calibration can give: above 0 (a card's points still to come do
    // vary) and at most 60.
    for (std::size_t n = 1; n < scales.size(); ++n)
        if (scales[n] <= 0 || scales[n] > 60) return std::nullopt;
    return scales;
}

bool WriteTripleSpread(const std::filesystem::path& folder, const CardSpreadScales& scales) {
    StoredValues stored{RuleSet::Triple, kSpreadColumn, 0.0, {kTripleSpreadScale}, {}};
    // A factor of 1 is written as 1024. Factors from CalibrateTripleSpread are already multiples
    // of 1/1024 and come back unchanged; the clamp guards the 16-bit range for others.
    for (double f : scales)
        stored.values.push_back(
            static_cast<std::uint16_t>(std::clamp(std::lround(f * kTripleSpreadScale), 0L, 65535L)));
    return WriteStoredValues(folder, stored);
}

}  // namespace velkaro::strategy
