/*
 * Tests whether a card is full and keeps the high score tables held in GameState, one per rule
 * set, as three parallel arrays for name, points and date. Each change to a rank must therefore
 * write all three. BeatsTable has to hold before InsertHighScore is called, while MergeHighScores
 * works on copies and writes back only if it found something new.
 */
#include "scores/high_scores.h"

#include <algorithm>

namespace velkaro {

bool CardComplete(const GameState& state, int player) {
    if (state.ActiveRules == RuleSet::Triple) {
        for (int row = 0; row < kTripleCategoryRows; ++row)
            for (int column = 1; column <= kTripleColumns; ++column)
                if (state.TripleFree[row][column][player]) return false;
        return true;
    }
    for (int c = 0; c < kCategoryCount; ++c) {
        const auto category = static_cast<Category>(c);
        // Categories that are not on this rule set's card are skipped, so their free flags cannot
        // keep a game open.
        if (OnCard(state.ActiveRules, category) && state.CategoryFree[player][category]) return false;
    }
    return true;
}

bool BeatsTable(const GameState& state, RuleSet rules, std::int32_t total) {
    return total > state.HighScorePoints[kHighScoreRanks][rules];
}

int InsertHighScore(GameState& state, RuleSet rules, std::int32_t total, const std::string& name,
                    const std::string& date) {
    VELKARO_CHECK(BeatsTable(state, rules, total), "a high score must beat rank 10");
    // The check above guarantees that this stops by rank 10. With 300, 250, 200 at the top, a
    // total of 250 stops at rank 2.
    int rank = 1;
    while (state.HighScorePoints[rank][rules] > total) ++rank;
    // Runs from the bottom up, since going down would overwrite each entry before it was copied.
    for (int k = kHighScoreRanks; k > rank; --k) {
        state.HighScoreName[k][rules] = state.HighScoreName[k - 1][rules];
        state.HighScorePoints[k][rules] = state.HighScorePoints[k - 1][rules];
        state.HighScoreDate[k][rules] = state.HighScoreDate[k - 1][rules];
    }
    state.HighScoreName[rank][rules] = name;
    state.HighScorePoints[rank][rules] = total;
    state.HighScoreDate[rank][rules] = date;
    return rank;
}

void ClearHighScores(GameState& state, RuleSet rules, const std::string& date) {
    for (int k = 1; k <= kHighScoreRanks; ++k) {
        state.HighScoreName[k][rules] = kClearedHighScoreName;
        state.HighScoreDate[k][rules] = date;
        state.HighScorePoints[k][rules] = 0;
    }
}

bool MergeHighScores(GameState& state, RuleSet rules, const std::vector<HighScoreEntry>& stored) {
    std::vector<HighScoreEntry> own;
    for (int k = 1; k <= kHighScoreRanks; ++k) {
        own.push_back({state.HighScoreName[k][rules], state.HighScorePoints[k][rules], state.HighScoreDate[k][rules]});
    }
    // Each stored entry is paired with one equal entry of the table, if there is one left.
    std::vector<bool> paired(own.size(), false);
    bool foreign = false;
    for (const HighScoreEntry& entry : stored) {
        bool found = false;
        for (std::size_t i = 0; i < own.size() && !found; ++i) {
            // An own entry can be paired once only, so a second identical stored entry needs a
            // second identical own one, or counts as foreign.
            if (!paired[i] && own[i] == entry) paired[i] = found = true;
        }
        foreign = foreign || !found;
    }
    if (!foreign) return false;

    std::vector<HighScoreEntry> merged;
    for (std::size_t i = 0; i < own.size(); ++i) {
        if (!paired[i]) merged.push_back(own[i]);
    }
    merged.insert(merged.end(), stored.begin(), stored.end());
    std::stable_sort(merged.begin(), merged.end(),
                     [](const HighScoreEntry& a, const HighScoreEntry& b) { return a.points > b.points; });
    for (int k = 1; k <= kHighScoreRanks; ++k) {
        // Always in range: at least one stored entry is unpaired, so the own entries dropped as
        // paired are fewer than the stored ones added, leaving more than ten.
        HighScoreEntry& entry = merged[static_cast<std::size_t>(k - 1)];
        state.HighScoreName[k][rules] = std::move(entry.name);
        state.HighScorePoints[k][rules] = entry.points;
        state.HighScoreDate[k][rules] = std::move(entry.date);
    }
    return true;
}

}  // namespace velkaro
