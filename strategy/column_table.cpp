#include "strategy/column_table.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "game/checked_array.h"

namespace velkaro::strategy {

ColumnTable ColumnTable::FromSolution(const Solution& solution) {
    double highest = 0;
    for (double v : solution.values) highest = std::max(highest, v);
    double scale = 1;
    while (highest * scale * 2 < 65535.0 && scale < (1 << 20)) scale *= 2;
    std::vector<std::uint16_t> stored(solution.values.size());
    for (std::size_t i = 0; i < stored.size(); ++i)
        stored[i] = static_cast<std::uint16_t>(std::lround(std::max(0.0, solution.values[i]) * scale));
    const std::uint32_t full = solution.card.FullMask();
    return ColumnTable(solution.card, std::move(stored), scale, solution.Value(full, 0));
}

ColumnTable::ColumnTable(CardModel card, std::vector<std::uint16_t> stored, double scale, double start)
    : card_(std::move(card)), layout_(card_), stored_(std::move(stored)), scale_(scale), start_(start) {
    VELKARO_CHECK(stored_.size() == layout_.StateCount(), "a table has one value per state");
}

double ColumnTable::Value(std::uint32_t freeMask, int u) const {
    if (freeMask == 0) return 0;
    const int rank = layout_.Rank(freeMask, Capped(u));
    VELKARO_CHECK(rank >= 0, "the upper sum is possible for the booked upper cells");
    return stored_[layout_.Offset(freeMask) + static_cast<std::size_t>(rank)] / scale_;
}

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
        const std::vector<double>& keep = throwsLeft >= 2 ? t.keep2 : t.keep1;
        DiceCounts k{};
        auto recurse = [&](auto&& self, int face) -> void {
            if (face > 6) {
                Choice c;
                c.kind = Choice::Kind::Keep;
                c.keep = k;
                c.value = keep[static_cast<std::size_t>(ds.IndexOf(k))];
                choices.push_back(c);
                return;
            }
            for (int n = dice[static_cast<std::size_t>(face)]; n >= 0; --n) {
                k[static_cast<std::size_t>(face)] = n;
                self(self, face + 1);
            }
        };
        recurse(recurse, 1);
    }
    for (int i = 0; i < card_.Cells(); ++i) {
        if (!(freeMask >> i & 1)) continue;
        const Booking b = BookingOf(card_, roll, i, u);
        Choice c;
        c.kind = Choice::Kind::Book;
        c.cell = {card_.categories[static_cast<std::size_t>(i)], column};
        c.points = b.points;
        c.value = b.gain + Value(freeMask & ~(std::uint32_t{1} << i), b.upperAfter);
        choices.push_back(c);
    }
    return choices;
}

double ColumnTable::Expected(std::uint32_t freeMask, int u, int throwsLeft, const DiceCounts& dice) const {
    u = Capped(u);
    if (throwsLeft >= 3) return Value(freeMask, u);
    auto next = [this](std::uint32_t mask, int upper) { return Value(mask, upper); };
    const TurnValues t = EvaluateTurn(card_, freeMask, u, next);
    const auto r = static_cast<std::size_t>(RollOf(card_, dice));
    return throwsLeft == 0 ? t.book[r] : throwsLeft == 1 ? t.best1[r] : t.best2[r];
}

void SortChoices(std::vector<Choice>& choices) {
    auto key = [](const Choice& c) {
        const long long value = std::llround(c.value * 1e9);
        int size = 0;
        for (int f = 1; f <= 6; ++f) size += c.keep[static_cast<std::size_t>(f)];
        return std::make_tuple(-value, c.kind == Choice::Kind::Book ? 0 : 1, c.cell.column,
                               static_cast<int>(c.cell.category), -size, c.keep);
    };
    std::stable_sort(choices.begin(), choices.end(), [&](const Choice& a, const Choice& b) { return key(a) < key(b); });
}

}  // namespace velkaro::strategy
