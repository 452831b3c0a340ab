#pragma once
// The exact solver of one single-column card: the expected final total of every turn-start
// state (free cells, upper sum capped at the highest bonus threshold), by backward induction
// over the number of free cells, and the within-turn values of one state on demand.
// Internal to the engine; visible to its tests, which solve small cards with it.

#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>
#include <vector>

#include "strategy/dice_space.h"
#include "strategy/strategy.h"

namespace velkaro::strategy {

// Below every value a choice can have: the start of a search for the best one.
inline constexpr double kNone = -1e300;

// Which upper sums the booked upper cells can make: each cell of face f adds f x 0..dice x
// `multiplier`. Entry u of the result (u = 0..cap) tells whether u can be made, with every
// sum from `cap` up folded into entry `cap`.
std::vector<bool> UpperSumsMade(const std::vector<int>& bookedFaces, int dice, int multiplier, int cap);

// A card as the solver sees it: a list of cells in one column, what each roll books in each of
// them (from CategoryPoints) and the bonus of each capped upper sum (from BonusFor).
struct CardModel {
    RuleSet rules = RuleSet::American;
    int column = 1;  // the multiplier under Triple, else 1
    int dice = 5;
    // The cells; bit i of a free mask is categories[i]. Upper categories come first.
    std::vector<Category> categories;
    std::vector<int> face;   // per cell: 1..6 for Ones..Sixes, else 0
    int upperCells = 0;      // how many of the cells are upper ones
    int cap = 0;             // the highest bonus threshold; upper sums are kept capped there
    std::vector<int> bonus;  // bonus[u] for u = 0..cap
    // Points of roll r (a DiceSpace roll index) in cell i: points[(r - FirstRoll) * cells + i].
    std::vector<std::int16_t> points;
    // True when the cells are the whole column: then only the upper sums that the booked upper
    // cells can make are states. A card of some cells only allows every sum 0..cap.
    bool wholeCard = true;

    int Cells() const { return static_cast<int>(categories.size()); }
    int Points(int roll, int cell) const;
    std::uint32_t FullMask() const { return (std::uint32_t{1} << Cells()) - 1; }
};

// The card of `rules` in `column` (1 outside Triple): every category on it, or only those in
// `only` when it is not empty (a card of some cells, for small problems).
CardModel MakeCard(RuleSet rules, int column = 1, const std::vector<Category>& only = {});

// The most that the cells of `card` can score, bonus included: each cell's best booking plus
// the highest bonus. No state's value lies above it.
int HighestTotal(const CardModel& card);

// Where each state's value lives: states are grouped by the number of free cells ("layers"),
// then by free mask, and within one mask by the capped upper sums that are possible for its
// booked upper cells, ascending ("lanes").
class StateLayout {
public:
    explicit StateLayout(const CardModel& card);
    std::size_t StateCount() const { return count_; }
    std::uint32_t Offset(std::uint32_t freeMask) const { return offset_[freeMask]; }
    const std::vector<int>& Lanes(std::uint32_t freeMask) const { return lanes_[BookedUpper(freeMask)]; }
    // Position of upper sum u (capped) among the lanes of the mask, or -1 when impossible.
    int Rank(std::uint32_t freeMask, int u) const { return rank_[BookedUpper(freeMask)][static_cast<std::size_t>(u)]; }
    std::size_t Index(std::uint32_t freeMask, int u) const {
        return Offset(freeMask) + static_cast<std::size_t>(Rank(freeMask, u));
    }
    // The states of one layer (number of free cells) are the indexes [LayerFirst, + LayerSize).
    std::size_t LayerFirst(int layer) const { return layerFirst_[static_cast<std::size_t>(layer)]; }
    std::size_t LayerSize(int layer) const { return LayerFirst(layer + 1) - LayerFirst(layer); }

private:
    std::uint32_t BookedUpper(std::uint32_t freeMask) const { return ~freeMask & upperMask_; }
    std::uint32_t upperMask_ = 0;
    std::size_t count_ = 0;
    std::vector<std::uint32_t> offset_;
    std::vector<std::size_t> layerFirst_;  // per layer, and one past the last
    std::vector<std::vector<int>> lanes_;
    std::vector<std::vector<int>> rank_;
};

// Values of every turn-start state: the expected points still to come (the bonus included).
struct Solution {
    CardModel card;
    StateLayout layout;
    std::vector<double> values;
    double Value(std::uint32_t freeMask, int u) const { return values[layout.Index(freeMask, u)]; }
};

// Solves `card` layer by layer on `threads` workers (0: all cores), holding only two layers of
// doubles at a time: each finished layer goes to `sink` (layer, its values from LayerFirst on),
// the layers in order 0, 1, ..., cells. Progress 0..1 follows the work done. False when `stop`
// was requested.
using LayerSink = std::function<void(int layer, std::vector<double>&& values)>;
bool SolveLayers(const CardModel& card, const StateLayout& layout, int threads, const ProgressFn& progress,
                 std::stop_token stop, const LayerSink& sink);

// The same, every value kept (for small cards and tests). Empty when `stop` was requested.
std::optional<Solution> Solve(const CardModel& card, int threads, const ProgressFn& progress = {},
                              std::stop_token stop = {});

int WorkerCount(int threads);

// The values inside one turn of the state (freeMask, u), from the values of the states after
// it (`next(freeMask, u)`: expected points still to come from a turn start).
struct TurnValues {
    // Indexed by keep (DiceSpace); only the entries named are meaningful.
    std::vector<double> book;   // rolls: the best booking
    std::vector<double> keep1;  // every keep: kept, one throw left to make, then book
    std::vector<double> best1;  // rolls: with one throw left
    std::vector<double> keep2;  // every keep: kept, two throws left to make
    std::vector<double> best2;  // rolls: with two throws left (just after the first throw)
    double start = 0;           // before the first throw
};

// Points plus bonus gained by booking cell i with roll r from upper sum u (capped), and the
// capped upper sum after it.
struct Booking {
    int points = 0;
    int gain = 0;
    int upperAfter = 0;
};
Booking BookingOf(const CardModel& card, int roll, int cell, int u);

TurnValues EvaluateTurn(const CardModel& card, std::uint32_t freeMask, int u,
                        const std::function<double(std::uint32_t, int)>& next);

// The same from the value of the best booking of every roll (`book`, indexed by keep; only
// the rolls are read).
TurnValues EvaluateTurnFromBook(int dice, std::vector<double> book);

}  // namespace velkaro::strategy
