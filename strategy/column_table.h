#pragma once
// The table of one single-column card as the engine keeps it: the value of every turn-start
// state in 16-bit fixed point, and the answers for positions on that card.

#include <cstdint>
#include <optional>
#include <stop_token>
#include <vector>

#include "strategy/solver.h"
#include "strategy/strategy.h"

namespace velkaro::strategy {

class ColumnTable {
public:
    // Values are stored as round(value * scale), with one scale per layer (number of free
    // cells): the largest power of two that keeps the layer's values below 65536, so a stored
    // value is at most 0.5 / scale off.
    static ColumnTable FromSolution(const Solution& solution);
    // Solves the card (SolveLayers) and stores each layer as soon as it is done. Empty when
    // `stop` was requested.
    static std::optional<ColumnTable> Compute(const CardModel& card, int threads, const ProgressFn& progress = {},
                                              std::stop_token stop = {});
    ColumnTable(CardModel card, std::vector<std::uint16_t> stored, std::vector<double> scales, double start);

    const CardModel& Card() const { return card_; }
    const StateLayout& Layout() const { return layout_; }
    const std::vector<std::uint16_t>& Stored() const { return stored_; }
    const std::vector<double>& Scales() const { return scales_; }  // per layer
    double Start() const { return start_; }                        // the value of the empty card, unrounded

    // Expected points still to come from a turn start; u is capped here.
    double Value(std::uint32_t freeMask, int u) const;

    // The free mask of column `column` (1..3) of a position.
    std::uint32_t MaskOf(const Position& position, int column = 1) const;
    int Capped(int upperSum) const { return upperSum < card_.cap ? upperSum : card_.cap; }

    // Every choice of a thrown position in this column, unsorted, values without pointsBooked;
    // keeps first, then bookings in cell order. Bookings are of `column`.
    std::vector<Choice> Choices(std::uint32_t freeMask, int u, int throwsLeft, const DiceCounts& dice,
                                int column = 1) const;
    // Expected points still to come (throwsLeft 0..3).
    double Expected(std::uint32_t freeMask, int u, int throwsLeft, const DiceCounts& dice) const;

private:
    CardModel card_;
    StateLayout layout_;
    std::vector<std::uint16_t> stored_;
    std::vector<double> scales_;
    double start_;
};

// Sorts choices best first: higher value (compared after rounding to `decimals` decimal
// places, RoundedValue), then bookings before keeps, then bookings by column and category, keeps
// with more dice first, then by their counts.
void SortChoices(std::vector<Choice>& choices, int decimals = 9);

// `value` in units of 10^-decimals, rounded to the nearest (decimals 0..9).
long long RoundedValue(double value, int decimals);

}  // namespace velkaro::strategy
