#pragma once
// The decisions of a computer seat: given the game as it stands, the next move that a person
// would make with one click (throw, hold or free one die, book one cell), as the game's Move. No
// window, no timer, no Qt: the window plays the moves through the same operations as a person's
// clicks.
//
// Strengths, all read from the strategy engine's answers:
//   Master  in the last turns of its card (a few free cells more than Engine::ChanceExactCells),
//           the choice with the highest chance to win against the other seats' cards as they
//           stand, playing the rest of the turn to win as well and taking the others to play as
//           the expert (Engine::PlanTurnToWin; between equal chances, the engine's best for
//           points); before, and alone at the table, or while the engine cannot tell the chance
//           yet, as the expert.
//   Expert  always the engine's best choice.
//   Good    the best choice, except that each decision (one per throw) takes the second best
//           with probability kGoodSlipChance, drawn from the seat's own seeded source.
//   Easy    a plain rule: while throws are left keep every die of the most common face (ties:
//           the higher face) and throw the rest (all dice alike: nothing to throw for); then
//           book the free cell that scores most now (ties: the first in Category order, column
//           1 first), and when every free cell scores 0, scratch the one whose loss the engine
//           rates cheapest (the first booking in its answer).
// A choice to keep every die and throw again is never made: it cannot be worth more than the
// best booking or keep, and a person would not play it.

#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <vector>

#include "game/game_state.h"
#include "game/move.h"
#include "strategy/strategy.h"

namespace velkaro::players {

// Every legal choice of a position, best first: what strategy::Engine::Advise answers. Tests may
// give a stand-in that answers without a solved table.
using Advice = std::function<std::vector<strategy::Choice>(const strategy::Position&)>;

// The engine's own answers. `engine` must outlive the result, and its table of the rule set
// asked about must be ready (Engine::Ready), since Advise aborts otherwise.
Advice AdviceOf(const strategy::Engine& engine);

// The choices of the seat on turn in `state` (thrown), each valued by its chance to win with the
// rest of the turn played to win (strategy::Engine::PlanTurnToWin), best first; empty when there
// is no chance to tell (one seat, or the engine's chance of the rule set not prepared) or the
// card is not yet in its last turns (see the master above).
using ToWinAdvice = std::function<std::vector<strategy::Choice>(const GameState&)>;

// The engine's own answers; `engine` must outlive the result. Empty answers until
// Engine::ChanceReady for the rule set asked about.
ToWinAdvice ToWinAdviceOf(const strategy::Engine& engine);

inline constexpr double kGoodSlipChance = 0.10;

class ComputerSeat {
public:
    // `strength` is Easy, Good, Expert or Master (a Person seat has no decisions to make). `seed` seeds
    // the good seat's slips; the other strengths draw nothing.
    ComputerSeat(SeatKind strength, std::uint32_t seed);

    SeatKind Strength() const { return strength_; }

    // The next move of CurrentPlayer in `state`. Precondition: the game is not over. Before the
    // turn's first throw it is a throw. After a throw the seat decides once what to do with those
    // dice (the decision is kept while its holds are being set, so a good seat's slip cannot
    // change its mind half-way), and returns the holds and frees one die at a time, in die
    // order, then the throw; or the booking. The dice that a keep holds are those already held
    // where possible, so that as few clicks as possible are made. Never an undo, and never a move
    // that cannot act (GameSession::CanApply).
    velkaro::Move NextMove(const GameState& state, const Advice& advice);
    // The same, a master seat playing by `toWin` (the other strengths ignore it).
    velkaro::Move NextMove(const GameState& state, const Advice& advice, const ToWinAdvice& toWin);

private:
    strategy::Choice Decide(const GameState& state, const strategy::Position& position, const Advice& advice,
                            const ToWinAdvice& toWin);
    std::optional<strategy::Choice> DecideToWin(const GameState& state, const strategy::Position& position,
                                                const Advice& advice, const ToWinAdvice& toWin);
    strategy::Choice DecideEasy(const GameState& state, const strategy::Position& position, const Advice& advice);

    SeatKind strength_;
    std::mt19937 slips_;
    // The decision for the throw that `decidedFor` describes (player and position).
    struct Decision {
        int player = 0;
        strategy::Position position;
        strategy::Choice choice;
    };
    std::optional<Decision> decision_;
};

}  // namespace velkaro::players
