#pragma once
// The five top-ten tables: the game-end test and the insertion of an entry. Each table is kept
// sorted by points, highest first; a total equal to an entry goes above it.

#include <cstdint>
#include <string>
#include <vector>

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

// One entry of a table. Two entries are the same entry when name, points and date are all equal.
struct HighScoreEntry {
    std::string name;
    std::int32_t points = 0;
    std::string date;
    friend bool operator==(const HighScoreEntry&, const HighScoreEntry&) = default;
};

// Merges into the table of `rules` the entries of `stored` that the table does not hold: `stored`
// is the table as the configuration file has it (best first), which another game running at the
// same time may have written since this one read it. Entries count as many times as they occur,
// so an entry both hold is kept once. When `stored` holds nothing the table lacks, the table is
// left exactly as it is (in its order, sorted or not) and false is returned. Otherwise the table
// becomes the ten best of the two, by points, highest first; among equal points the table's own
// entries that `stored` lacks come first (they are newer than the file, and a new entry goes above
// an equal one, as InsertHighScore places it), then the entries of `stored` in its order.
bool MergeHighScores(GameState& state, RuleSet rules, const std::vector<HighScoreEntry>& stored);

inline constexpr const char* kDefaultHighScoreName = "Morvane Software";
inline constexpr const char* kClearedHighScoreName = "Morvane Design";

}  // namespace velkaro
