#pragma once
// GameState: the one record of the game's settings, players, high-score tables and the game in
// progress. The window's own settings are elsewhere (config/window_settings.h).
// It has no behaviour; the operations in game.h change it and the window only shows it.
// Players, dice and ranks count from 1; every per-player and per-die table has six entries
// whatever the number of players or dice, and every index is range-checked.

#include <chrono>
#include <cstdint>
#include <string>

#include "game/checked_array.h"
#include "game/rules.h"

namespace velkaro {

template <typename T, TableName Name>
using PerPlayer = CheckedArray<T, 1, kMaxPlayers, Name>;
template <typename T, TableName Name>
using PerDie = CheckedArray<T, 1, kMaxDice, Name>;
template <typename T, TableName Name>
using PerCategory = CheckedArray<T, 0, kCategoryCount - 1, Name>;
template <typename T, TableName Name>
using PerRank = CheckedArray<T, 1, kHighScoreRanks, Name>;
template <typename T, TableName Name>
using PerRuleSet = CheckedArray<T, 0, kRuleSetCount - 1, Name>;
template <typename T, TableName Name>
using PerTripleRow = CheckedArray<T, 0, kTripleRowCount - 1, Name>;
template <typename T, TableName Name>
using PerColumn = CheckedArray<T, 1, kTripleColumns, Name>;

// Who plays a seat: a person, or the computer at one of three strengths. The game itself only
// tells people from computers: a computer's bookings cannot be undone and its total never
// enters the high-score tables. How a computer chooses its moves is players/'s business.
enum class SeatKind : std::int32_t { Person = 0, Easy, Good, Expert, Master };

inline bool IsComputer(SeatKind kind) { return kind != SeatKind::Person; }

// How long a computer seat pauses before each of its steps; the window's business, the game
// operations ignore it. Stored as its number, 0..3.
enum class ComputerSpeed : std::int32_t { Slow = 0, Normal, Fast, Instant };
inline constexpr std::int32_t kComputerSpeedCount = 4;

// The pause before a computer seat's step: 1.2 s slow, 0.7 s normal, 0.25 s fast, none instant.
constexpr std::chrono::milliseconds StepPause(ComputerSpeed speed) {
    switch (speed) {
        case ComputerSpeed::Slow:
            return std::chrono::milliseconds(1200);
        case ComputerSpeed::Normal:
            break;
        case ComputerSpeed::Fast:
            return std::chrono::milliseconds(250);
        case ComputerSpeed::Instant:
            return std::chrono::milliseconds(0);
    }
    return std::chrono::milliseconds(700);
}

struct GameState {
    // Settings and players: survive new games.
    RuleSet ActiveRules = RuleSet::American;
    bool SoundOn = true;
    bool HintsOn = true;
    ComputerSpeed Speed = ComputerSpeed::Normal;
    std::int32_t PlayerCount = 1;
    PerPlayer<std::string, "PlayerName"> PlayerName;
    PerPlayer<SeatKind, "Seats"> Seats;  // every seat a person unless the player setup says otherwise

    // High-score tables, [rank][rule set]; rank 1 is the best.
    PerRank<PerRuleSet<std::int32_t, "HighScorePoints">, "HighScorePoints"> HighScorePoints;
    PerRank<PerRuleSet<std::string, "HighScoreName">, "HighScoreName"> HighScoreName;
    PerRank<PerRuleSet<std::string, "HighScoreDate">, "HighScoreDate"> HighScoreDate;
    std::string EnteredName;

    // The game, reset by NewGame.
    std::int32_t CurrentPlayer = 1;
    bool GameOver = false;
    PerPlayer<PerCategory<bool, "CategoryFree">, "CategoryFree"> CategoryFree;  // [player][category]
    PerCategory<PerPlayer<std::int32_t, "Points">, "Points"> Points;            // [category][player]
    PerPlayer<std::int32_t, "UpperSum"> UpperSum;
    PerPlayer<std::int32_t, "BonusPoints"> BonusPoints;
    PerPlayer<std::int32_t, "CardTotal"> CardTotal;
    // [row][column][player]; points already multiplied by the column; rows 15..17 are the sums.
    PerTripleRow<PerColumn<PerPlayer<std::int32_t, "TriplePoints">, "TriplePoints">, "TriplePoints"> TriplePoints;
    PerTripleRow<PerColumn<PerPlayer<bool, "TripleFree">, "TripleFree">, "TripleFree"> TripleFree;
    PerPlayer<std::int32_t, "TripleGrandTotal"> TripleGrandTotal;

    // The turn, prepared by StartTurn.
    std::int32_t DiceCount = 5;
    PerDie<std::int32_t, "Dice"> Dice;  // 0 = not thrown yet this turn
    PerDie<bool, "Held"> Held;
    bool Thrown = false;
    PerPlayer<std::int32_t, "ThrowsLeft"> ThrowsLeft;
    PerDie<std::int32_t, "LastThrow"> LastThrow;
    std::int32_t SavedThrowsLeft = 0;
    std::int32_t LastBooked = 0;  // booking code of the last booking, 0 = nothing to undo
    bool UndoPending = false;

    // Shorthands for the state of one cell. `column` is 1 outside Triple.
    bool CellFree(Category category, int column, int player) const;
    std::int32_t CellPoints(Category category, int column, int player) const;
    // The seat whose booking LastBooked names: the one before CurrentPlayer, since the booking
    // passed the turn (CurrentPlayer itself with one player).
    int BookingPlayer() const;
};

}  // namespace velkaro
