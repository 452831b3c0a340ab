#include "players/computer_seat.h"

#include <algorithm>

#include "game/category_values.h"
#include "game/checked_array.h"

namespace velkaro::players {
namespace {

// A master plays its turns to win from this many free cells more than the engine follows
// exactly to the end. Measured over 100,000 two-player American games against an expert: one
// more (the turn's booking values exact) won 51.24 % of the games, three more 51.35 %, every
// turn 51.30 %, more slowly: before the last turns the normal distributions of fuller cards miss
// the lumps of a yahtzee or a bonus, and choices made on them give away points for little.
constexpr int kPlaysToWinBeyondExact = 3;

using strategy::Choice;
using strategy::DiceCounts;
using strategy::Position;

// Held dice are not compared, so toggling a hold leaves the cached decision valid, while a further
// throw changes throwsLeft and forces a new one.
bool SamePosition(const Position& a, const Position& b) {
    return a.rules == b.rules && a.free == b.free && a.upperSum == b.upperSum && a.throwsLeft == b.throwsLeft &&
           a.dice == b.dice && a.pointsBooked == b.pointsBooked;
}

int DiceIn(const DiceCounts& counts) {
    int n = 0;
    for (int face = 1; face <= 6; ++face) n += counts[static_cast<std::size_t>(face)];
    return n;
}

bool KeepsEverything(const Choice& choice, const Position& position) {
    return choice.kind == Choice::Kind::Keep && choice.keep == position.dice;
}

// The holds and frees that make the held dice the multiset `keep`, then the throw.
velkaro::Move TowardsKeep(const GameState& state, const DiceCounts& keep) {
    DiceCounts wanted = keep;
    std::array<bool, kMaxDice + 1> hold{};
    // Dice already held first, so that a keep which grows by one die costs one click.
    for (bool alreadyHeld : {true, false}) {
        for (int die = 1; die <= state.DiceCount; ++die) {
            const auto face = static_cast<std::size_t>(state.Dice[die]);
            if (state.Held[die] != alreadyHeld || hold[static_cast<std::size_t>(die)] || wanted[face] == 0) continue;
            hold[static_cast<std::size_t>(die)] = true;
            --wanted[face];
        }
    }
    VELKARO_CHECK(DiceIn(wanted) == 0, "a keep holds dice that are on the table");
    for (int die = 1; die <= state.DiceCount; ++die)
        if (state.Held[die] != hold[static_cast<std::size_t>(die)])
            return hold[static_cast<std::size_t>(die)] ? velkaro::Move::Hold(die) : velkaro::Move::Free(die);
    return velkaro::Move::Throw();
}

}  // namespace

Advice AdviceOf(const strategy::Engine& engine) {
    return [&engine](const Position& position) { return engine.Advise(position); };
}

ToWinAdvice ToWinAdviceOf(const strategy::Engine& engine) {
    return [&engine](const GameState& state) -> std::vector<Choice> {
        if (state.PlayerCount < 2 || !engine.ChanceReady(state.ActiveRules)) return {};
        // Only in the last turns of the card (see kPlaysToWinBeyondExact).
        const Position position = strategy::PositionOf(state);
        int free = 0;
        for (const auto& column : position.free)
            for (bool f : column) free += f ? 1 : 0;
        if (free > strategy::Engine::ChanceExactCells(state.ActiveRules) + kPlaysToWinBeyondExact) return {};
        return engine.PlanTurnToWin(strategy::SeatPositions(state), static_cast<std::size_t>(state.CurrentPlayer - 1));
    };
}

ComputerSeat::ComputerSeat(SeatKind strength, std::uint32_t seed) : strength_(strength), slips_(seed) {
    VELKARO_CHECK(IsComputer(strength), "a computer seat has a computer's strength");
}

velkaro::Move ComputerSeat::NextMove(const GameState& state, const Advice& advice) {
    return NextMove(state, advice, {});
}

velkaro::Move ComputerSeat::NextMove(const GameState& state, const Advice& advice, const ToWinAdvice& toWin) {
    VELKARO_CHECK(!state.GameOver, "a computer seat moves only while the game goes on");
    if (!state.Thrown) return velkaro::Move::Throw();
    const Position position = strategy::PositionOf(state);
    if (!decision_ || decision_->player != state.CurrentPlayer || !SamePosition(decision_->position, position))
        decision_ = Decision{state.CurrentPlayer, position, Decide(state, position, advice, toWin)};
    const Choice& choice = decision_->choice;
    if (choice.kind == Choice::Kind::Book) return velkaro::Move::Book(choice.cell);
    return TowardsKeep(state, choice.keep);
}

Choice ComputerSeat::Decide(const GameState& state, const Position& position, const Advice& advice,
                            const ToWinAdvice& toWin) {
    if (strength_ == SeatKind::Easy) return DecideEasy(state, position, advice);
    if (strength_ == SeatKind::Master)
        if (auto choice = DecideToWin(state, position, advice, toWin)) return *choice;
    std::vector<Choice> choices = advice(position);
    std::erase_if(choices, [&](const Choice& c) { return KeepsEverything(c, position); });
    VELKARO_CHECK(!choices.empty(), "a thrown position has a choice");
    if (strength_ == SeatKind::Good && choices.size() > 1) {
        // An integer draw, so that a seed gives the same slips with every standard library.
        const bool slip = slips_() % 1000 < static_cast<std::uint32_t>(kGoodSlipChance * 1000);
        if (slip) return choices[1];
    }
    return choices.front();
}

std::optional<Choice> ComputerSeat::DecideToWin(const GameState& state, const Position& position, const Advice& advice,
                                                const ToWinAdvice& toWin) {
    if (!toWin) return std::nullopt;
    std::vector<Choice> chances = toWin(state);
    std::erase_if(chances, [&](const Choice& c) { return KeepsEverything(c, position); });
    if (chances.empty()) return std::nullopt;
    // Between choices of the same chance (a win or a loss that is certain already, say), the
    // best for points.
    constexpr double kSameChance = 1e-9;
    const double best = chances.front().value;
    std::erase_if(chances, [&](const Choice& c) { return c.value < best - kSameChance; });
    if (chances.size() == 1) return chances.front();
    auto same = [](const Choice& a, const Choice& b) {
        return a.kind == b.kind && (a.kind == Choice::Kind::Book ? a.cell == b.cell : a.keep == b.keep);
    };
    for (const Choice& c : advice(position))
        for (const Choice& tied : chances)
            if (same(c, tied)) return tied;
    return chances.front();
}

Choice ComputerSeat::DecideEasy(const GameState& state, const Position& position, const Advice& advice) {
    if (position.throwsLeft > 0) {
        int face = 6;
        // Counting down with a strict comparison leaves ties to the higher face: dice 2 2 5 5 1
        // keep the 5s.
        for (int f = 5; f >= 1; --f)
            if (position.dice[static_cast<std::size_t>(f)] > position.dice[static_cast<std::size_t>(face)]) face = f;
        Choice keep;
        keep.kind = Choice::Kind::Keep;
        keep.keep[static_cast<std::size_t>(face)] = position.dice[static_cast<std::size_t>(face)];
        // Dice all alike make the keep equal to the dice, and control falls through to the
        // booking.
        if (keep.keep != position.dice) return keep;
    }
    std::optional<Choice> best;
    const int columns = InfoOf(state.ActiveRules).columns;
    for (int c = 0; c < kCategoryCount; ++c) {
        const auto category = static_cast<Category>(c);
        if (!OnCard(state.ActiveRules, category)) continue;
        for (int column = 1; column <= columns; ++column) {
            if (!state.CellFree(category, column, state.CurrentPlayer)) continue;
            const int points = CategoryPoints(state, category, column);
            if (!best || points > best->points) {
                best = Choice{};
                best->kind = Choice::Kind::Book;
                best->cell = {category, column};
                best->points = points;
            }
        }
    }
    VELKARO_CHECK(best.has_value(), "a card with a turn to play has a free cell");
    if (best->points > 0) return *best;
    // Every free cell scores 0 now: the engine ranks the scratches.
    for (const Choice& choice : advice(position))
        if (choice.kind == Choice::Kind::Book) return choice;
    return *best;
}

}  // namespace velkaro::players
