#pragma once
// A game in progress as a plain value: who sits at the table, every booked cell, whose turn it is
// and what lies on the table. It is what a game needs to go on exactly where it stood; the sums,
// bonuses and totals are not part of it, because they follow from the cells. Undo is not part of
// it either: a restored game has no booking to take back.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "game/game_state.h"
#include "game/rules.h"

namespace velkaro {

struct SavedGame {
    RuleSet rules = RuleSet::American;
    int playerCount = 1;
    std::array<std::string, kMaxPlayers> names{};
    std::array<SeatKind, kMaxPlayers> seats{};
    // Booked cells of every seat: cells[seat - 1][category][column - 1] holds the points as the
    // card stores them (multiplied by the column under Triple); empty while free. Outside Triple
    // only column 1 is used.
    using Card = std::array<std::array<std::optional<std::int32_t>, kTripleColumns>, kCategoryCount>;
    std::array<Card, kMaxPlayers> cells{};
    int currentPlayer = 1;
    // Throws left in the current turn: 3 before its first throw, 0..2 after a throw.
    int throwsLeft = kThrowsPerTurn;
    std::array<int, kMaxDice> dice{};  // faces 1..6 after a throw, 0 before; dice beyond DiceCount 0
    std::array<bool, kMaxDice> held{};
    bool gameOver = false;

    friend bool operator==(const SavedGame&, const SavedGame&) = default;
};

// The game in progress of `state`, taken between two operations (never in the middle of one).
SavedGame SavedGameOf(const GameState& state);

// Empty when `game` is a state that play can reach, else one line naming the first fault: a rule
// set or a number of players out of range, a name longer than a name may be, a booked cell off
// the card, points that no dice give in that cell, cards whose number of bookings does not fit
// the turn order and the current player, throws left outside 0..3, dice or holds before the
// first throw, faces outside 1..6 after it, dice beyond the dice count, a finished game that is
// not complete or a complete one that is not finished.
std::string ValidateSavedGame(const SavedGame& game);

// The number of bookings made so far in `game`, over all seats: the turn now under way is this
// plus 1.
int BookingsMade(const SavedGame& game);

}  // namespace velkaro
