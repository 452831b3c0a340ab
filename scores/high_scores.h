#pragma once
// The five top-ten tables: the game-end test and the insertion of an entry. Each table is kept
// sorted by points, highest first; a total equal to an entry goes above it.

#include <string>

#include "game/game_state.h"

namespace velkaro {

// True when the player has booked every cell of the card of ActiveRules (all three columns
// under Triple).
bool CardComplete(const GameState& state, int player);

// True when `total` strictly beats rank 10 of the table of `rules`.
bool BeatsTable(const GameState& state, RuleSet rules, std::int32_t total);

// Places (name, total, date) at the lowest rank whose points are at most `total`, moving the
// ranks below down one; rank 10's entry is lost. Precondition: BeatsTable. Returns the rank.
int InsertHighScore(GameState& state, RuleSet rules, std::int32_t total, const std::string& name,
                    const std::string& date);

// Resets the table of `rules` to ten entries "Morvane Design", `date`, 0.
void ClearHighScores(GameState& state, RuleSet rules, const std::string& date);

inline constexpr const char* kDefaultHighScoreName = "Morvane Software";
inline constexpr const char* kClearedHighScoreName = "Morvane Design";

}  // namespace velkaro
