/*
 * Turns the solved values of a card into 16-bit numbers and answers questions about positions from
 * them. Solved layers go through StoreLayer, which picks one scale per layer, and the constructor
 * checks that values and scales fit the card. Value undoes the scaling for one turn start; Choices
 * and Expected hand it to EvaluateTurn as the worth of the card after a booking, so the current
 * turn is worked out anew on each call. SortChoices ranks choices by rounded value.
 */
#include "strategy/column_table.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <tuple>

#include "game/checked_array.h"

namespace velkaro::strategy {

namespace {

// Stores one layer's values at its place in `stored`; returns the layer's scale.
double StoreLayer(const std::vector<double>& values, std::size_t first, std::vector<std::uint16_t>& stored) {
    double highest = 0;
    for (double v : values) highest = std::max(highest, v);
    // Doubling stops before the highest value would reach 65535, so rounding still fits 16 bits.
    // With a highest value of 250 the scale ends at 256 (250 x 256 = 64000, while 512 would give
    // 128000). A layer of zeros stops at the cap of 2^20.
    double scale = 1;
    while (highest * scale * 2 < 65535.0 && scale < (1 << 20)) scale *= 2;
    for (std::size_t i = 0; i < values.size(); ++i)
        stored[first + i] = static_cast<std::uint16_t>(std::lround(std::max(0.0, values[i]) * scale));
    return scale;
}

}  // namespace

ColumnTable ColumnTable::FromSolution(const Solution& solution) {
    const StateLayout& layout = solution.layout;
    std::vector<std::uint16_t> stored(solution.values.size());
    std::vector<double> scales;
    for (int layer = 0; layer <= solution.card.Cells(); ++layer) {
        const auto begin = solution.values.begin() + static_cast<std::ptrdiff_t>(layout.LayerFirst(layer));
        const std::vector<double> values(begin, begin + static_cast<std::ptrdiff_t>(layout.LayerSize(layer)));
        scales.push_back(StoreLayer(values, layout.LayerFirst(layer), stored));
    }
    // The start value is taken from the solution itself, not from the rounded copy.
    return ColumnTable(solution.card, std::move(stored), std::move(scales),
                       solution.Value(solution.card.FullMask(), 0));
}

std::optional<ColumnTable> ColumnTable::Compute(const CardModel& card, int threads, const ProgressFn& progress,
                                                std::stop_token stop) {
    const StateLayout layout(card);
    std::vector<std::uint16_t> stored(layout.StateCount());
    std::vector<double> scales;
    double start = 0;
    const bool done = SolveLayers(card, layout, threads, progress, stop, [&](int layer, std::vector<double>&& values) {
        // Value looks scales up by the number of free cells, so the layers have to arrive in the
        // order 0, 1, 2 and so on for this append to put each scale at its index.
        scales.push_back(StoreLayer(values, layout.LayerFirst(layer), stored));
        // The last layer has a single mask, the full one, so the rank alone is the index within
        // it. This must be read before the values are emptied below.
        if (layer == card.Cells()) start = values[static_cast<std::size_t>(layout.Rank(card.FullMask(), 0))];
        values = {};
    });
    if (!done) return std::nullopt;
    return ColumnTable(card, std::move(stored), std::move(scales), start);
}

// layout_ is built from card_, not from the moved-from parameter; this relies on card_ being
// declared first in the class.
ColumnTable::ColumnTable(CardModel card, std::vector<std::uint16_t> stored, std::vector<double> scales, double start)
    : card_(std::move(card)), layout_(card_), stored_(std::move(stored)), scales_(std::move(scales)), start_(start) {
    VELKARO_CHECK(stored_.size() == layout_.StateCount(), "a table has one value per state");
    VELKARO_CHECK(static_cast<int>(scales_.size()) == card_.Cells() + 1, "a table has one scale per layer");
}

double ColumnTable::Value(std::uint32_t freeMask, int u) const {
    // A full card has nothing left to earn, so it needs no lookup.
    if (freeMask == 0) return 0;
    const int rank = layout_.Rank(freeMask, Capped(u));
    VELKARO_CHECK(rank >= 0, "the upper sum is possible for the booked upper cells");
    return stored_[layout_.Offset(freeMask) + static_cast<std::size_t>(rank)] /
           scales_[static_cast<std::size_t>(std::popcount(freeMask))];
}

// Bit i stands for the i-th category of the card, the same numbering that Choices uses for its
// bookings.
std::uint32_t ColumnTable::MaskOf(const Position& position, int column) const {
    std::uint32_t mask = 0;
    for (int i = 0; i < card_.Cells(); ++i)
        if (position.free[static_cast<std::size_t>(column - 1)]
                         [static_cast<std::size_t>(card_.categories[static_cast<std::size_t>(i)])])
            mask |= std::uint32_t{1} << i;
    return mask;
}

namespace {

int RollOf(const CardModel& card, const DiceCounts& dice) {
    const int roll = DiceSpace::Of(card.dice).IndexOf(dice);
    // Too few dice give the index of a smaller keep and too many give -1; both lie below FirstRoll
    // and are refused.
    VELKARO_CHECK(roll >= DiceSpace::Of(card.dice).FirstRoll(), "the dice add up to the dice count");
    return roll;
}

}  // namespace

std::vector<Choice> ColumnTable::Choices(std::uint32_t freeMask, int u, int throwsLeft, const DiceCounts& dice,
                                         int column) const {
    u = Capped(u);
    const DiceSpace& ds = DiceSpace::Of(card_.dice);
    const int roll = RollOf(card_, dice);
    std::vector<Choice> choices;
    auto next = [this](std::uint32_t mask, int upper) { return Value(mask, upper); };
    if (throwsLeft > 0) {
        const TurnValues t = EvaluateTurn(card_, freeMask, u, next);
        // Keeps are valued by the throws that remain; with none left this block is skipped and
        // bookings are the sole choices.
        const std::vector<double>& keep = throwsLeft >= 2 ? t.keep2 : t.keep1;
        ForEachKeep(dice, [&](const DiceCounts& k) {
            Choice c;
            c.kind = Choice::Kind::Keep;
            c.keep = k;
            c.value = keep[static_cast<std::size_t>(ds.IndexOf(k))];
            choices.push_back(c);
        });
    }
    for (int i = 0; i < card_.Cells(); ++i) {
        if (!(freeMask >> i & 1)) continue;
        const Booking b = BookingOf(card_, roll, i, u);
        Choice c;
        c.kind = Choice::Kind::Book;
        c.cell = {card_.categories[static_cast<std::size_t>(i)], column};
        c.points = b.points;
        // The value adds the booking's gain, not its points, to what the card is worth with that
        // cell's bit cleared.
        c.value = b.gain + Value(freeMask & ~(std::uint32_t{1} << i), b.upperAfter);
        choices.push_back(c);
    }
    return choices;
}

double ColumnTable::Expected(std::uint32_t freeMask, int u, int throwsLeft, const DiceCounts& dice) const {
    u = Capped(u);
    // Before the first throw there is no roll to look up, so this returns before RollOf could
    // reject the dice.
    if (throwsLeft >= 3) return Value(freeMask, u);
    auto next = [this](std::uint32_t mask, int upper) { return Value(mask, upper); };
    const TurnValues t = EvaluateTurn(card_, freeMask, u, next);
    const auto r = static_cast<std::size_t>(RollOf(card_, dice));
    return throwsLeft == 0 ? t.book[r] : throwsLeft == 1 ? t.best1[r] : t.best2[r];
}

long long RoundedValue(double value, int decimals) {
    VELKARO_CHECK(decimals >= 0 && decimals <= 9, "0..9 decimals");
    double unit = 1;
    for (int i = 0; i < decimals; ++i) unit *= 10;
    // Halves round away from zero: with 0 decimals, 1.5 gives 2 and -1.5 gives -2.
    return std::llround(value * unit);
}

void SortChoices(std::vector<Choice>& choices, int decimals) {
    // Comparing whole numbers keeps the order consistent, which a tolerance on doubles would not.
    // With 6 decimals, 20.1234561 and 20.1234564 both become 20123456, so a booking among them
    // goes ahead of a keep.
    auto key = [decimals](const Choice& c) {
        const long long value = RoundedValue(c.value, decimals);
        int size = 0;
        for (int f = 1; f <= 6; ++f) size += c.keep[static_cast<std::size_t>(f)];
        return std::make_tuple(-value, c.kind == Choice::Kind::Book ? 0 : 1, c.cell.column,
                               static_cast<int>(c.cell.category), -size, c.keep);
    };
    std::stable_sort(choices.begin(), choices.end(), [&](const Choice& a, const Choice& b) { return key(a) < key(b); });
}

}  // namespace velkaro::strategy
