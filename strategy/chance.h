#pragma once
// The chance to win: what every card will still score under the play for the highest expected
// total, as a distribution, and the chance of each seat to finish first (see chance.cpp for the
// method). Internal to the engine (Engine::ChancesToWin and Engine::AdviseToWin answer with
// it); visible to its tests.

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "strategy/column_table.h"
#include "strategy/rule_table.h"
#include "strategy/spread.h"
#include "strategy/strategy.h"

namespace velkaro::strategy {

// A distribution of points: p[i] is the chance of first + i points.
struct PointsDistribution {
    int first = 0;
    std::vector<double> p;
    double Mean() const;
};

// The chance of each seat to finish with the highest total, a tie of m seats counting 1/m to
// each, when the seats' totals are independent and distributed as `totals`.
std::vector<double> WinChances(const std::vector<PointsDistribution>& totals);

class ChanceModel {
public:
    // `table` plays the card (its values decide the choices); `columns` are its column tables
    // (one, or Triple's three) and `spreads` their spreads, in column order. `exactCells`: a
    // card with at most this many free cells is followed exactly to its end. `cardSpread`
    // (Triple): per number of free cells, the factor of the summed column variances that gives
    // the card's (CalibrateTripleSpread); none: 1.
    ChanceModel(RuleSet rules, const RuleTable& table, std::vector<const ColumnTable*> columns,
                std::vector<SpreadTable> spreads, int exactCells, CardSpreadScales cardSpread = {});
    ~ChanceModel();
    ChanceModel(const ChanceModel&) = delete;
    ChanceModel& operator=(const ChanceModel&) = delete;

    RuleSet Rules() const { return rules_; }
    int ExactCells() const { return exactCells_; }

    // The distribution of the final total of a card from `position` (pointsBooked included);
    // a card with no free cell is its pointsBooked. Positions pass ValidateSeat.
    PointsDistribution FinalTotal(const Position& position) const;

    // Every choice of a thrown position (as Engine::Advise lists them), each valued by its
    // chance to win against `others`' final totals, best first.
    std::vector<Choice> ChoicesToWin(const Position& position, const std::vector<PointsDistribution>& others) const;

    // The same choices, each valued by its chance to win when the rest of this turn is played
    // for the highest chance to win too (every later keep and the booking), and the card after
    // the turn as the expert plays it. At least ChoicesToWin's value for every choice.
    std::vector<Choice> TurnToWin(const Position& position, const std::vector<PointsDistribution>& others) const;

    // How many distributions the caches hold.
    std::size_t CachedStates() const;
    std::size_t CachedPoints() const;  // their points in all (bounded: about 24 MiB)

    // The card at a turn start: the free mask and the capped upper sum of each column.
    struct State {
        std::array<std::uint32_t, kTripleColumns> mask{};
        std::array<int, kTripleColumns> upper{};
        friend bool operator==(const State&, const State&) = default;
    };

private:
    struct Term;
    struct Turn;
    struct StateHash {
        std::size_t operator()(const State& s) const;
    };
    struct Outcomes;

    State StateOf(const Position& position) const;
    int FreeCells(const State& state) const;
    Turn TurnOf(const State& state) const;
    // The points still to come from the start of a turn of `state`.
    std::shared_ptr<const PointsDistribution> Remaining(const State& state) const;
    // What the state after a booking still scores: exactly, or for a card with more than
    // exactCells free cells a normal distribution of the state's mean and spread.
    std::shared_ptr<const PointsDistribution> After(const State& state) const;
    PointsDistribution Mix(const Turn& turn, const Outcomes& outcomes) const;

    RuleSet rules_;
    const RuleTable& table_;
    std::vector<const ColumnTable*> columns_;
    std::vector<SpreadTable> spreads_;
    int exactCells_;
    CardSpreadScales cardSpread_;
    mutable std::mutex mutex_;
    using Cache = std::unordered_map<State, std::shared_ptr<const PointsDistribution>, StateHash>;
    mutable Cache remaining_;  // turn-start distributions
    mutable Cache normal_;     // the normal distributions of cards with more than exactCells free cells
    mutable std::size_t cachedPoints_ = 0;
    std::shared_ptr<const PointsDistribution> Cached(Cache& cache, const State& state) const;
    void Keep(Cache& cache, const State& state, std::shared_ptr<const PointsDistribution> d) const;
    std::shared_ptr<const PointsDistribution> Normal(const State& state) const;
};

}  // namespace velkaro::strategy
