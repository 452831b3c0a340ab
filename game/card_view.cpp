/*
 * Turns GameState into plain values for display and changes nothing in it. Triple keeps its points
 * and free flags in tables of its own, by row, column and player, so most functions here branch on
 * the rule set; the other rule sets use only the first column of the result. Players and columns
 * count from 1 in the state, while the arrays handed out count from 0.
 */
#include "game/card_view.h"

#include "game/category_values.h"

namespace velkaro {
namespace {

// Gives a text in both cases, so a free cell (empty text) stays distinct from a scratched one
// ("0").
std::optional<std::string> CellText(bool free, std::int32_t points) {
    if (free) return std::string();
    return std::to_string(points);
}

// Characters of a UTF-8 text: bytes that do not continue a sequence.
std::size_t CharacterCount(const std::string& text) {
    std::size_t count = 0;
    // Continuation bytes have the form 10xxxxxx. "Å" is C3 85: C3 counts, 85 does not, which makes
    // one character.
    for (unsigned char byte : text) count += (byte & 0xC0) != 0x80 ? 1 : 0;
    return count;
}

}  // namespace

CardView CardContents(const GameState& state) { return CardContentsOf(state, state.CurrentPlayer); }

CardView CardContentsOf(const GameState& state, int player) {
    CardView view;
    const int p = player;
    if (state.ActiveRules == RuleSet::Triple) {
        for (int column = 1; column <= kTripleColumns; ++column) {
            const auto c = static_cast<std::size_t>(column - 1);
            view.upperSum[c] = std::to_string(state.TriplePoints[TripleRow::UpperSumRow][column][p]);
            view.bonus[c] = std::to_string(state.TriplePoints[TripleRow::BonusRow][column][p]);
            view.total[c] = std::to_string(state.TriplePoints[TripleRow::ColumnTotalRow][column][p]);
        }
        view.grandTotal = std::to_string(state.TripleGrandTotal[p]);
        // The view is indexed by category, not by Triple row, so each row is translated first.
        for (int row = 0; row < kTripleCategoryRows; ++row) {
            const Category category = CategoryOfTripleRow(row);
            const auto index = static_cast<std::size_t>(category);
            bool anyFree = false;
            for (int column = 1; column <= kTripleColumns; ++column) {
                const bool free = state.TripleFree[row][column][p];
                anyFree = anyFree || free;
                view.cells[index][static_cast<std::size_t>(column - 1)] =
                    CellText(free, state.TriplePoints[row][column][p]);
            }
            view.captionEnabled[index] = anyFree;
        }
        return view;
    }
    view.upperSum[0] = std::to_string(state.UpperSum[p]);
    view.bonus[0] = std::to_string(state.BonusPoints[p]);
    view.total[0] = std::to_string(state.CardTotal[p]);
    for (int c = 0; c < kCategoryCount; ++c) {
        const auto category = static_cast<Category>(c);
        if (!OnCard(state.ActiveRules, category)) continue;
        const bool free = state.CategoryFree[p][category];
        // Mind the index order: CategoryFree takes the player first, Points the category first.
        view.cells[static_cast<std::size_t>(c)][0] = CellText(free, state.Points[category][p]);
        view.captionEnabled[static_cast<std::size_t>(c)] = free;
    }
    return view;
}

bool CategoryFreeForPlayer(const GameState& state, Category category, int player) {
    if (state.ActiveRules != RuleSet::Triple) return state.CategoryFree[player][category];
    // Must come before TripleRowOf, as not every category has a row in the Triple table.
    if (!HasTripleRow(category)) return false;
    const TripleRow row = TripleRowOf(category);
    for (int column = 1; column <= kTripleColumns; ++column)
        if (state.TripleFree[row][column][player]) return true;
    return false;
}

HintMarks HintsFor(const GameState& state) {
    HintMarks bold{};
    for (int c = 0; c < kCategoryCount; ++c) {
        const auto category = static_cast<Category>(c);
        bold[static_cast<std::size_t>(c)] =
            CategoryFreeForPlayer(state, category, state.CurrentPlayer) && Qualifies(state, category);
    }
    return bold;
}

CellPoints PointsBeforeBooking(const GameState& state) {
    // Starts with no value in any cell. That differs from 0, which says that booking the cell
    // would be a scratch.
    CellPoints points{};
    if (!state.Thrown || state.GameOver) return points;
    const int p = state.CurrentPlayer;
    const bool triple = state.ActiveRules == RuleSet::Triple;
    for (int c = 0; c < kCategoryCount; ++c) {
        const auto category = static_cast<Category>(c);
        if (!OnCard(state.ActiveRules, category)) continue;
        for (int column = 1; column <= (triple ? kTripleColumns : 1); ++column) {
            // TripleRowOf is reached only under Triple and only for categories that OnCard let
            // through.
            const bool free =
                triple ? state.TripleFree[TripleRowOf(category)][column][p] : state.CategoryFree[p][category];
            if (free)
                points[static_cast<std::size_t>(c)][static_cast<std::size_t>(column - 1)] =
                    CategoryPoints(state, category, column);
        }
    }
    return points;
}

PlayersView PlayersContentsOf(const GameState& state) {
    PlayersView view;
    view.playerCount = state.PlayerCount;
    // Fills the slots beyond PlayerCount as well; playerCount tells how many count. Player 3 is in
    // names[2], yet boldPlayer keeps the state's number, 3.
    for (int k = 1; k <= kMaxPlayers; ++k) {
        view.names[static_cast<std::size_t>(k - 1)] = state.PlayerName[k];
        view.totals[static_cast<std::size_t>(k - 1)] = std::to_string(state.CardTotal[k]);
    }
    view.boldPlayer = state.CurrentPlayer;
    return view;
}

std::optional<std::string> NamePrefill(const GameState& state, int player) {
    const std::string& name = state.PlayerName[player];
    // Counts characters, not bytes: "Å" alone is two bytes but one character, so it gives nothing.
    if (CharacterCount(name) >= 2) return name;
    return std::nullopt;
}

}  // namespace velkaro
