/*
 * Finds the expected points still to come at each turn start by working backwards from the full
 * card. MakeCard tabulates points and bonuses, StateLayout gives each pair of free mask and capped
 * upper sum an index, and SolveLayers goes through the layers from no free cell upwards, because a
 * state needs only values with one free cell fewer. Within a layer, workers draw chunks from a
 * shared counter, read the finished layer below and write separate ranges of the current one.
 * SolveChunk passes eight upper sums at a time through BookAll and then TwoThrows. EvaluateTurn
 * repeats the turn's arithmetic for a single state.
 */
#include "strategy/solver.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <limits>
#include <mutex>
#include <thread>

#include "game/category_values.h"
#include "game/checked_array.h"

namespace velkaro::strategy {
namespace {

// The hot loops are built twice, for AVX2 and for any x86-64, and picked when the program is
// loaded. The picking runs before ThreadSanitizer's runtime is set up, and instrumented it
// crashes every program that links the engine; a build for ThreadSanitizer has only the plain
// version.
#if defined(__SANITIZE_THREAD__)
#define VELKARO_VECTOR_CLONES
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define VELKARO_VECTOR_CLONES
#endif
#endif
#ifndef VELKARO_VECTOR_CLONES
#define VELKARO_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#endif

// Octet, Load and the vector arithmetic are written out for exactly two groups of four, so another
// width means rewriting them too.
constexpr int kLanes = 8;  // upper sums evaluated side by side by one worker

// The share of the work of one chunk of kLanes states with `free` free cells, for the progress.
double ChunkWork(int free) { return 4.0 + free * 0.5; }

// Flattened links of a DiceSpace, for the inner loops.
struct Links {
    // Keeps are indexed 0 .. keeps - 1 with the full rolls last, from firstRoll on. The recursions
    // also rely on an up link leading to a higher index and a down link to a lower one.
    int keeps = 0;
    int firstRoll = 0;
    std::vector<std::int32_t> up;         // keep k < firstRoll: up[6k .. 6k+5]
    std::vector<std::int32_t> downStart;  // keep k: downs in down[downStart[k] .. downStart[k+1])
    std::vector<std::int32_t> down;
    std::vector<double> probability;  // rolls, from firstRoll
};

// Each table is built on first use and then shared read-only; the initialisation of function
// statics is thread-safe, so workers may call this at once. Only 5 and 6 dice have tables, and any
// argument other than 5 gets the one for 6.
const Links& LinksOf(int dice) {
    static const auto make = [](int n) {
        const DiceSpace& ds = DiceSpace::Of(n);
        Links l;
        l.keeps = ds.KeepCount();
        l.firstRoll = ds.FirstRoll();
        for (int k = 0; k < l.firstRoll; ++k)
            for (int f = 1; f <= 6; ++f) l.up.push_back(ds.Up(k, f));
        for (int k = 0; k < l.keeps; ++k) {
            l.downStart.push_back(static_cast<std::int32_t>(l.down.size()));
            // A negative Down means that there is no such link, and it is left out, so the ranges
            // differ in length and the inner loops need no test for it.
            for (int f = 1; f <= 6; ++f)
                if (ds.Down(k, f) >= 0) l.down.push_back(ds.Down(k, f));
        }
        // The closing entry lets the last keep find its end at downStart[k + 1] like the others.
        l.downStart.push_back(static_cast<std::int32_t>(l.down.size()));
        for (int r = l.firstRoll; r < l.keeps; ++r) l.probability.push_back(ds.RollProbability(r));
        return l;
    };
    static const Links five = make(5);
    static const Links six = make(6);
    return dice == 5 ? five : six;
}

// One cell's contribution to the booking of every roll, for kLanes upper sums.
struct CellTerm {
    int cell = 0;
    int face = 0;                  // 0: a lower cell, whose gain is points + next (same lanes)
    const double* next = nullptr;  // lower cell: kLanes values; upper cell: (dice + 1) x kLanes
};

// Eight upper sums side by side, as two vectors of four doubles (AVX2 where the processor
// has it; the compiler splits them for older ones).
typedef double Quad __attribute__((vector_size(32)));
struct Octet {
    Quad lo, hi;
};
static_assert(sizeof(Octet) == kLanes * sizeof(double));

// Load reads from ordinary vectors at any lane offset, where only the alignment of a double is
// certain. Reading through a plain Quad would promise 32 bytes and could fault.
typedef double UnalignedQuad __attribute__((vector_size(32), aligned(8)));
[[gnu::always_inline]] inline Octet Load(const double* p) {
    return {*reinterpret_cast<const UnalignedQuad*>(p), *reinterpret_cast<const UnalignedQuad*>(p + 4)};
}
// On vector types the comparison and the choice work element by element, so each lane keeps its
// own maximum.
[[gnu::always_inline]] inline Quad Max(Quad a, Quad b) { return a > b ? a : b; }
[[gnu::always_inline]] inline Octet Max(const Octet& a, const Octet& b) { return {Max(a.lo, b.lo), Max(a.hi, b.hi)}; }

// The within-turn recursion over kLanes upper sums at once: `a` holds, per keep, kLanes
// values. On entry the rolls hold the best booking; on return they hold the best value with
// two throws left.
VELKARO_VECTOR_CLONES void TwoThrows(const Links& l, double* __restrict a) {
    // This is a promise to the compiler, not a check: the buffer must come from Workspace::Keeps,
    // which aligns it.
    auto* o = reinterpret_cast<Octet*>(__builtin_assume_aligned(a, 32));
    // Each pass adds one throw. The rolls carry the result from pass to pass in place, while the
    // smaller keeps are computed afresh from them, so nothing left there by the previous pass is
    // read.
    for (int level = 0; level < 2; ++level) {
        // Keeping k and throwing the rest: the average over one more die.
        for (int k = l.firstRoll - 1; k >= 0; --k) {
            const std::int32_t* up = &l.up[static_cast<std::size_t>(6 * k)];
            const Octet& a0 = o[up[0]];
            const Octet& a1 = o[up[1]];
            const Octet& a2 = o[up[2]];
            const Octet& a3 = o[up[3]];
            const Octet& a4 = o[up[4]];
            const Octet& a5 = o[up[5]];
            const Quad sixth = {1.0 / 6, 1.0 / 6, 1.0 / 6, 1.0 / 6};
            // The grouping of the additions and the multiplication by a sixth are matched in
            // EvaluateTurnFromBook. Rounding depends on both, so change the two places together or
            // their values stop agreeing to the bit.
            o[k].lo = ((a0.lo + a1.lo) + (a2.lo + a3.lo) + (a4.lo + a5.lo)) * sixth;
            o[k].hi = ((a0.hi + a1.hi) + (a2.hi + a3.hi) + (a4.hi + a5.hi)) * sixth;
        }
        // The best keep within each multiset: itself or the best within one die less.
        const std::int32_t* downStart = l.downStart.data();
        const std::int32_t* down = l.down.data();
        // Ascending order matters: o[down[d]] already holds the best over everything inside that
        // smaller keep, so looking one die down covers all sub-multisets. Starting from o[k]
        // itself leaves a roll the choice of holding all its dice, which is worth its value with
        // one throw fewer.
        for (int k = 1; k < l.keeps; ++k) {
            Octet best = o[k];
            for (std::int32_t d = downStart[k]; d < downStart[k + 1]; ++d) best = Max(best, o[down[d]]);
            o[k] = best;
        }
    }
}

// Fills only the roll entries of `a`, each with the best of the given bookings, lane by lane. The
// smaller keeps stay unset until TwoThrows computes them.
VELKARO_VECTOR_CLONES void BookAll(const CardModel& card, const Links& l, const CellTerm* terms, int termCount,
                                   double* __restrict a) {
    const DiceSpace& ds = DiceSpace::Of(card.dice);
    const int cells = card.Cells();
    auto* o = reinterpret_cast<Octet*>(__builtin_assume_aligned(a, 32));
    for (int r = l.firstRoll; r < l.keeps; ++r) {
        const Quad none = {kNone, kNone, kNone, kNone};
        Octet best{none, none};
        const std::int16_t* points = &card.points[static_cast<std::size_t>((r - l.firstRoll) * cells)];
        const DiceCounts& counts = ds.Counts(r);
        for (int i = 0; i < termCount; ++i) {
            const CellTerm& t = terms[i];
            if (t.face == 0) {
                // A lower cell leaves the upper sum alone, so one number of points is added to all
                // eight lanes of the state after it.
                const double p = points[t.cell];
                const Quad pq = {p, p, p, p};
                const Octet next = Load(t.next);
                best = Max(best, Octet{next.lo + pq, next.hi + pq});
            } else {
                // For an upper cell the points depend only on how many dice show its face. The row
                // for that count already includes points, bonus and the value after, so nothing is
                // added here.
                best = Max(best, Load(t.next +
                                      static_cast<std::ptrdiff_t>(counts[static_cast<std::size_t>(t.face)]) * kLanes));
            }
        }
        o[r] = best;
    }
}

// Scratch memory of one worker, reused from chunk to chunk to save allocations. It must not be
// shared between threads.
struct Workspace {
    std::vector<double> keeps;  // aligned by hand to 32 bytes
    double* Keeps(int count) {
        // The four spare doubles leave room to move the start up to a 32-byte boundary. If the
        // address is 16 past one, the shift is 16 bytes, or 2 doubles. The pointer returned holds
        // only until the next call, since resizing may move the storage.
        keeps.resize(static_cast<std::size_t>(count * kLanes + 4));
        auto address = reinterpret_cast<std::uintptr_t>(keeps.data());
        return keeps.data() + ((32 - address % 32) % 32) / sizeof(double);
    }
    std::vector<double> terms;
    std::vector<CellTerm> cellTerms;
};

// The values of one layer: state index i is at values[i - first].
struct LayerValues {
    // Borrowed from SolveLayers, which keeps the vector in place until the layer's workers are
    // done.
    const double* values;
    std::size_t first;
    double At(std::size_t index) const { return values[index - first]; }
};

// Values of the lanes [laneBegin, laneBegin + kLanes) of one free mask, from the layer below.
void SolveChunk(const CardModel& card, const Links& l, const StateLayout& layout, LayerValues below, double* out,
                std::size_t outFirst, std::uint32_t mask, int laneBegin, Workspace& w) {
    const std::vector<int>& lanes = layout.Lanes(mask);
    // The last chunk of a mask may be short: with 20 lanes and laneBegin 16, only 4 are real. The
    // others are padded with zeros, computed along and dropped at the end.
    const int laneCount = std::min(kLanes, static_cast<int>(lanes.size()) - laneBegin);
    const int n = card.dice;
    // Sized for all cells before any pointer into it is taken; a resize inside the loop could
    // leave the pointers in cellTerms dangling.
    w.terms.resize(static_cast<std::size_t>(card.Cells() * (n + 1) * kLanes));
    w.cellTerms.clear();
    for (int i = 0; i < card.Cells(); ++i) {
        if (!(mask >> i & 1)) continue;
        const std::uint32_t after = mask & ~(std::uint32_t{1} << i);
        double* t = &w.terms[static_cast<std::size_t>(i * (n + 1) * kLanes)];
        const int face = card.face[static_cast<std::size_t>(i)];
        if (face == 0) {
            // Booking a lower cell does not change which upper cells are booked, so `after` has
            // the same lanes in the same order and its values can be copied straight across.
            const double* src = &below.values[layout.Offset(after) + static_cast<std::size_t>(laneBegin) - below.first];
            for (int j = 0; j < kLanes; ++j) t[j] = j < laneCount ? src[j] : 0.0;
        } else {
            for (int k = 0; k <= n; ++k) {
                for (int j = 0; j < kLanes; ++j) {
                    if (j >= laneCount) {
                        t[k * kLanes + j] = 0;
                        continue;
                    }
                    const int u = lanes[static_cast<std::size_t>(laneBegin + j)];
                    const int p = face * k * card.column;
                    // With cap 63, u 60 and two fours in column 1, p is 8 and u2 is min(63, 68) =
                    // 63. The lane then gets 8 + bonus[63] - bonus[60] plus the value below at 63.
                    // Only the rise in bonus counts, because the part for u was gained by earlier
                    // bookings.
                    const int u2 = std::min(card.cap, u + p);
                    t[k * kLanes + j] = p + card.bonus[static_cast<std::size_t>(u2)] -
                                        card.bonus[static_cast<std::size_t>(u)] + below.At(layout.Index(after, u2));
                }
            }
        }
        w.cellTerms.push_back({i, face, t});
    }
    double* a = w.Keeps(l.keeps);
    // The order is fixed: BookAll puts the best bookings into the rolls and TwoThrows turns them,
    // in place, into values with two throws left.
    BookAll(card, l, w.cellTerms.data(), static_cast<int>(w.cellTerms.size()), a);
    TwoThrows(l, a);
    // The first throw offers no choice, so the turn's start is the average over the rolls,
    // weighted by their probabilities.
    double v[kLanes] = {};
    for (int r = l.firstRoll; r < l.keeps; ++r) {
        const double p = l.probability[static_cast<std::size_t>(r - l.firstRoll)];
        const double* src = a + static_cast<std::ptrdiff_t>(r) * kLanes;
        for (int j = 0; j < kLanes; ++j) v[j] += p * src[j];
    }
    // Offset counts from the start of the whole layout, while `out` holds one layer, hence the
    // subtraction of outFirst. Chunks cover separate ranges, so workers write here without a lock.
    double* dst = out + (layout.Offset(mask) + static_cast<std::size_t>(laneBegin) - outFirst);
    for (int j = 0; j < laneCount; ++j) dst[j] = v[j];
}

// Builds just enough of a game state for CategoryPoints to score a roll. Dice are filled from
// index 1 in ascending order: one 2 and two 5s give Dice[1] = 2, Dice[2] = 5, Dice[3] = 5.
GameState DiceState(RuleSet rules, const DiceCounts& counts) {
    GameState state;
    state.ActiveRules = rules;
    state.DiceCount = InfoOf(rules).diceCount;
    int die = 1;
    for (int face = 1; face <= 6; ++face)
        for (int k = 0; k < counts[static_cast<std::size_t>(face)]; ++k) state.Dice[die++] = face;
    return state;
}

}  // namespace

// Starts from the sum 0 and widens the set of reachable sums one booked cell at a time. One cell
// of face 4 with 5 dice, multiplier 1 and cap 10 gives 0, 4, 8 and 10, the last standing for 12,
// 16 and 20.
std::vector<bool> UpperSumsMade(const std::vector<int>& bookedFaces, int dice, int multiplier, int cap) {
    std::vector<bool> possible(static_cast<std::size_t>(cap + 1), false);
    possible[0] = true;
    for (int face : bookedFaces) {
        // A fresh set for each cell, since adding to `possible` while reading it would count the
        // same cell more than once.
        std::vector<bool> next(possible.size(), false);
        for (int u = 0; u <= cap; ++u) {
            if (!possible[static_cast<std::size_t>(u)]) continue;
            for (int k = 0; k <= dice; ++k)
                next[static_cast<std::size_t>(std::min(cap, u + face * k * multiplier))] = true;
        }
        possible = std::move(next);
    }
    return possible;
}

int CardModel::Points(int roll, int cell) const {
    const DiceSpace& ds = DiceSpace::Of(dice);
    return points[static_cast<std::size_t>((roll - ds.FirstRoll()) * Cells() + cell)];
}

// The loop runs over the categories and not over `only`, so the order of `only` and duplicates in
// it make no difference, and the cells come out in category order. StateLayout needs this: it
// takes the lowest bits of a mask to be the upper cells.
CardModel MakeCard(RuleSet rules, int column, const std::vector<Category>& only) {
    const RuleSetInfo& info = InfoOf(rules);
    VELKARO_CHECK(column >= 1 && column <= info.columns, "column on the card");
    CardModel card;
    card.rules = rules;
    card.column = rules == RuleSet::Triple ? column : 1;
    card.dice = info.diceCount;
    card.wholeCard = only.empty();
    for (int c = 0; c < kCategoryCount; ++c) {
        const auto category = static_cast<Category>(c);
        if (!OnCard(rules, category)) continue;
        if (!only.empty() && std::find(only.begin(), only.end(), category) == only.end()) continue;
        card.categories.push_back(category);
        const bool upper = c <= static_cast<int>(Category::Sixes);
        card.face.push_back(upper ? c + 1 : 0);
        if (upper) ++card.upperCells;
    }
    // The loop above passes over a category that is off the card without a word, so a wrong
    // request is caught here.
    for (Category category : only) VELKARO_CHECK(OnCard(rules, category), "a card of cells on the card");
    for (int i = 0; i < info.bonusStepCount; ++i)
        card.cap = std::max(card.cap, info.bonusSteps[static_cast<std::size_t>(i)].threshold * card.column);
    // One entry for each capped sum, so bonus[u] can be read without a test once u has been
    // capped. A highest threshold of 63 in column 2 under Triple gives cap 126 and 127 entries.
    for (int u = 0; u <= card.cap; ++u) card.bonus.push_back(BonusFor(rules, column, u));
    const DiceSpace& ds = DiceSpace::Of(card.dice);
    for (int r = ds.FirstRoll(); r < ds.KeepCount(); ++r) {
        // Rolls form the outer loop and cells the inner one; Points, BookAll and HighestTotal
        // compute their indexes from this order.
        const GameState state = DiceState(rules, ds.Counts(r));
        for (Category category : card.categories)
            card.points.push_back(static_cast<std::int16_t>(CategoryPoints(state, category, column)));
    }
    return card;
}

// Steps through the points table one cell at a time, with a stride of one row, and takes each
// cell's best roll independently. The sum is therefore an upper bound that no actual game need
// reach.
int HighestTotal(const CardModel& card) {
    const int cells = card.Cells();
    int total = *std::max_element(card.bonus.begin(), card.bonus.end());
    for (int i = 0; i < cells; ++i) {
        int best = 0;
        for (std::size_t at = static_cast<std::size_t>(i); at < card.points.size();
             at += static_cast<std::size_t>(cells))
            best = std::max<int>(best, card.points[at]);
        total += best;
    }
    return total;
}

// The possible upper sums depend only on which upper cells are booked, so lanes and ranks are
// stored once for each such set and shared by the masks that have it. The states are then placed
// by a counting sort on the number of free cells.
StateLayout::StateLayout(const CardModel& card) {
    const int cells = card.Cells();
    upperMask_ = (std::uint32_t{1} << card.upperCells) - 1;
    const std::uint32_t uppers = std::uint32_t{1} << card.upperCells;
    lanes_.resize(uppers);
    rank_.resize(uppers);
    for (std::uint32_t booked = 0; booked < uppers; ++booked) {
        std::vector<bool> possible(static_cast<std::size_t>(card.cap + 1), true);
        if (card.wholeCard) {
            std::vector<int> faces;
            for (int i = 0; i < card.upperCells; ++i)
                if (booked >> i & 1) faces.push_back(card.face[static_cast<std::size_t>(i)]);
            possible = UpperSumsMade(faces, card.dice, card.column, card.cap);
        }
        rank_[booked].assign(static_cast<std::size_t>(card.cap + 1), -1);
        for (int u = 0; u <= card.cap; ++u) {
            if (!possible[static_cast<std::size_t>(u)]) continue;
            // rank_ is the inverse of lanes_: the lane number of each possible sum, with -1 left
            // for the others.
            rank_[booked][static_cast<std::size_t>(u)] = static_cast<int>(lanes_[booked].size());
            lanes_[booked].push_back(u);
        }
    }
    // Layer by layer (number of free cells), masks ascending within a layer.
    const std::uint32_t masks = std::uint32_t{1} << cells;
    std::vector<std::size_t> size(static_cast<std::size_t>(cells + 1), 0);
    for (std::uint32_t mask = 0; mask < masks; ++mask)
        size[static_cast<std::size_t>(std::popcount(mask))] += lanes_[BookedUpper(mask)].size();
    // Running totals turn layer sizes into first indexes. With two cells and one lane per mask,
    // the sizes 1, 2, 1 give layerFirst_ 0, 1, 3, 4, and masks 0..3 get offsets 0, 1, 2, 3.
    for (int layer = 0; layer <= cells; ++layer) {
        layerFirst_.push_back(count_);
        count_ += size[static_cast<std::size_t>(layer)];
    }
    layerFirst_.push_back(count_);
    std::vector<std::size_t> next(layerFirst_.begin(), layerFirst_.end() - 1);
    offset_.resize(masks);
    for (std::uint32_t mask = 0; mask < masks; ++mask) {
        std::size_t& at = next[static_cast<std::size_t>(std::popcount(mask))];
        // Offsets are stored in 32 bits to keep the table small, so the number of states has to
        // fit in them.
        offset_[mask] = static_cast<std::uint32_t>(at);
        at += lanes_[BookedUpper(mask)].size();
    }
}

int WorkerCount(int threads) {
    if (threads > 0) return threads;
    // hardware_concurrency may return 0 when the number is unknown; one worker is used then.
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

// A turn books exactly one cell, so a layer depends only on the one below it, and its items can be
// solved in any order. Layers themselves must follow one another.
bool SolveLayers(const CardModel& card, const StateLayout& layout, int threads, const ProgressFn& progress,
                 std::stop_token stop, const LayerSink& sink) {
    const Links& links = LinksOf(card.dice);
    const int cells = card.Cells();

    // Work items (mask, first lane), by the number of free cells.
    struct Item {
        std::uint32_t mask;
        int laneBegin;
    };
    std::vector<std::vector<Item>> layers(static_cast<std::size_t>(cells + 1));
    double totalWork = 0;
    // Mask 0 is left out: the full card has nothing to come, and its layer is filled with zeros
    // directly. It also means that BookAll has at least one cell to book.
    for (std::uint32_t mask = 1; mask <= card.FullMask(); ++mask) {
        const int free = std::popcount(mask);
        const int laneCount = static_cast<int>(layout.Lanes(mask).size());
        for (int b = 0; b < laneCount; b += kLanes) {
            layers[static_cast<std::size_t>(free)].push_back({mask, b});
            totalWork += ChunkWork(free);
        }
    }
    const int workers = WorkerCount(threads);
    std::atomic<bool> stopped{false};
    // Guards doneWork and reported, and keeps calls to `progress` from overlapping.
    std::mutex progressMutex;
    double doneWork = 0;
    double reported = -1;
    // Only two layers are held at a time: the one being solved and the one below it.
    std::vector<double> below(layout.LayerSize(0), 0.0);  // the empty card: nothing to come
    for (int free = 1; free <= cells; ++free) {
        const std::vector<Item>& items = layers[static_cast<std::size_t>(free)];
        std::vector<double> current(layout.LayerSize(free), 0.0);
        const LayerValues from{below.data(), layout.LayerFirst(free - 1)};
        const std::size_t first = layout.LayerFirst(free);
        std::atomic<std::size_t> nextItem{0};
        constexpr std::size_t kBlock = 32;
        auto work = [&] {
            Workspace w;
            for (;;) {
                // Stopping is looked at between blocks, so a worker finishes the block it holds
                // before it leaves.
                if (stop.stop_requested()) {
                    stopped = true;
                    return;
                }
                // Each worker claims the next 32 items with one atomic step, which balances uneven
                // speeds without a lock. The counter may run past the end, and a start beyond the
                // last item tells the worker to leave.
                const std::size_t begin = nextItem.fetch_add(kBlock);
                if (begin >= items.size()) return;
                const std::size_t end = std::min(items.size(), begin + kBlock);
                for (std::size_t i = begin; i < end; ++i)
                    SolveChunk(card, links, layout, from, current.data(), first, items[i].mask, items[i].laneBegin, w);
                if (progress) {
                    std::lock_guard lock(progressMutex);
                    doneWork += static_cast<double>(end - begin) * ChunkWork(free);
                    const double fraction = doneWork / totalWork;
                    // Reports at steps of at least half a percent, to limit the calls; the initial
                    // -1 lets the first block through.
                    if (fraction - reported >= 0.005) {
                        reported = fraction;
                        progress(std::min(1.0, fraction));
                    }
                }
            }
        };
        // No more threads than blocks: 70 items make 3 blocks, so at most 3 workers start. A layer
        // of one block is solved on the calling thread.
        const int count = static_cast<int>(std::min<std::size_t>(workers, (items.size() + kBlock - 1) / kBlock));
        if (count <= 1) {
            work();
        } else {
            // The pool's destructor joins the threads at the closing brace. Everything after it
            // relies on that: `current` is complete and `below` is no longer read.
            std::vector<std::jthread> pool;
            for (int t = 0; t < count; ++t) pool.emplace_back(work);
        }
        // Layers already handed to the sink are not taken back, so on false the caller has to
        // discard them.
        if (stopped || stop.stop_requested()) return false;
        // The layer below is given away only now, after its last use; moving it earlier would pull
        // the values from under the workers.
        sink(free - 1, std::move(below));
        below = std::move(current);
    }
    sink(cells, std::move(below));
    if (progress) progress(1.0);
    return true;
}

std::optional<Solution> Solve(const CardModel& card, int threads, const ProgressFn& progress, std::stop_token stop) {
    // The layout is built first because it determines both the size of `values` and where the sink
    // copies each layer.
    Solution solution{card, StateLayout(card), {}};
    solution.values.assign(solution.layout.StateCount(), 0.0);
    const bool done =
        SolveLayers(card, solution.layout, threads, progress, stop, [&](int layer, std::vector<double>&& values) {
            std::copy(values.begin(), values.end(),
                      solution.values.begin() + static_cast<std::ptrdiff_t>(solution.layout.LayerFirst(layer)));
        });
    if (!done) return std::nullopt;
    return solution;
}

// The counterpart for one state of the table built in SolveChunk, and the two must agree. Once u
// is at the cap, a further upper booking gains its points only, since both bonus terms are then
// the same entry.
Booking BookingOf(const CardModel& card, int roll, int cell, int u) {
    Booking b;
    b.points = card.Points(roll, cell);
    b.gain = b.points;
    b.upperAfter = u;
    if (card.face[static_cast<std::size_t>(cell)] != 0) {
        b.upperAfter = std::min(card.cap, u + b.points);
        b.gain += card.bonus[static_cast<std::size_t>(b.upperAfter)] - card.bonus[static_cast<std::size_t>(u)];
    }
    return b;
}

// Calls `next` once for each pair of roll and free cell, with that cell removed from the mask and
// the upper sum already capped. With no free cell the rolls would stay at kNone, so at least one
// is expected.
TurnValues EvaluateTurn(const CardModel& card, std::uint32_t freeMask, int u,
                        const std::function<double(std::uint32_t, int)>& next) {
    const Links& l = LinksOf(card.dice);
    std::vector<double> book(static_cast<std::size_t>(l.keeps), kNone);
    for (int r = l.firstRoll; r < l.keeps; ++r) {
        for (int i = 0; i < card.Cells(); ++i) {
            if (!(freeMask >> i & 1)) continue;
            const Booking b = BookingOf(card, r, i, u);
            const double v = b.gain + next(freeMask & ~(std::uint32_t{1} << i), b.upperAfter);
            book[static_cast<std::size_t>(r)] = std::max(book[static_cast<std::size_t>(r)], v);
        }
    }
    return EvaluateTurnFromBook(card.dice, std::move(book));
}

TurnValues EvaluateTurnFromBook(int dice, std::vector<double> book) {
    const Links& l = LinksOf(dice);
    TurnValues t;
    const std::size_t keeps = static_cast<std::size_t>(l.keeps);
    VELKARO_CHECK(book.size() == keeps, "one booking value per keep");
    t.book = std::move(book);
    // The same two sweeps as one pass of TwoThrows, but with averages and maxima in separate
    // arrays, because callers need the value of holding each keep as well as the best choice. For
    // a full roll, `keep` is simply its value with one throw fewer.
    auto level = [&](const std::vector<double>& rollValues, std::vector<double>& keep, std::vector<double>& best) {
        keep.assign(keeps, 0.0);
        best.assign(keeps, 0.0);
        for (int r = l.firstRoll; r < l.keeps; ++r)
            keep[static_cast<std::size_t>(r)] = rollValues[static_cast<std::size_t>(r)];
        for (int k = l.firstRoll - 1; k >= 0; --k) {
            const std::int32_t* up = &l.up[static_cast<std::size_t>(6 * k)];
            const auto at = [&](int f) { return keep[static_cast<std::size_t>(up[f])]; };
            // The same order of additions as the solver's, so that values agree to the bit.
            keep[static_cast<std::size_t>(k)] = ((at(0) + at(1)) + (at(2) + at(3)) + (at(4) + at(5))) * (1.0 / 6.0);
        }
        // Ascending, so that best[] of the smaller keeps is final before it is read.
        for (int k = 0; k < l.keeps; ++k) {
            double b = keep[static_cast<std::size_t>(k)];
            for (std::int32_t d = l.downStart[static_cast<std::size_t>(k)];
                 d < l.downStart[static_cast<std::size_t>(k) + 1]; ++d)
                b = std::max(b, best[static_cast<std::size_t>(l.down[static_cast<std::size_t>(d)])]);
            best[static_cast<std::size_t>(k)] = b;
        }
    };
    // The second call takes the first one's best1 as its roll values, so the order cannot be
    // swapped.
    level(t.book, t.keep1, t.best1);
    level(t.best1, t.keep2, t.best2);
    for (int r = l.firstRoll; r < l.keeps; ++r)
        t.start += l.probability[static_cast<std::size_t>(r - l.firstRoll)] * t.best2[static_cast<std::size_t>(r)];
    return t;
}

}  // namespace velkaro::strategy
