/*
 * Finds the free cells of a player in reading order and moves one mark among them. Move first lets
 * Follow drop a stale mark, then picks a target by list position for Next and Previous, or by
 * signed distance for the arrows. The game state is passed in on each call, so the mark is checked
 * against the current game rather than a remembered one.
 */
#include "window/cell_cursor.h"

#include <algorithm>

#include "window/card_layout.h"

namespace velkaro {
namespace {

// The card's rows from top to bottom.
std::vector<Category> RowsOf(RuleSet rules) {
    // Relies on the upper categories being numbered from 0 to Sixes without gaps; the lower ones
    // come in the order of the rule set's layout.
    std::vector<Category> rows;
    for (int c = 0; c <= static_cast<int>(Category::Sixes); ++c) rows.push_back(static_cast<Category>(c));
    for (Category category : LayoutOf(rules).lowerRows) rows.push_back(category);
    return rows;
}

}  // namespace

std::vector<Cell> FreeCellsInOrder(const GameState& state, int player) {
    std::vector<Cell> cells;
    // Players count from 1; a number outside the game gives an empty list.
    if (player < 1 || player > state.PlayerCount) return cells;
    const int columns = InfoOf(state.ActiveRules).columns;
    for (Category category : RowsOf(state.ActiveRules))
        for (int column = 1; column <= columns; ++column)
            if (state.CellFree(category, column, player)) cells.push_back({category, column});
    return cells;
}

bool CellCursor::Move(const GameState& state, Step step) {
    // The search for the marked cell below is used without a test for the end of the list, so the
    // mark must be a free cell of the player on turn by then.
    Follow(state);
    if (state.GameOver) return false;
    const std::vector<Cell> cells = FreeCellsInOrder(state, state.CurrentPlayer);
    if (cells.empty()) return false;
    const bool forward = step == Step::Next || step == Step::Down || step == Step::Right;
    std::optional<Cell> target;
    if (!marked_) {
        target = forward ? cells.front() : cells.back();
    } else {
        // Distances count rows on the card, not category values, since a rule set may order or
        // omit lower rows.
        const std::vector<Category> rows = RowsOf(state.ActiveRules);
        const auto rowOf = [&rows](Category category) {
            return std::find(rows.begin(), rows.end(), category) - rows.begin();
        };
        const Cell at = *marked_;
        const auto here = std::find(cells.begin(), cells.end(), at);
        switch (step) {
            case Step::Next:
                target = here + 1 == cells.end() ? cells.front() : *(here + 1);
                break;
            case Step::Previous:
                target = here == cells.begin() ? cells.back() : *(here - 1);
                break;
            case Step::Down:
            case Step::Up: {
                std::optional<Cell> best;
                for (const Cell& cell : cells) {
                    if (cell.column != at.column) continue;
                    // The sign makes cells in the wanted direction positive. Going Up from row 5
                    // with rows 2, 4 and 7 free gives 3, 1 and -2: row 7 is skipped and row 4 wins
                    // as the smallest.
                    const auto distance = (rowOf(cell.category) - rowOf(at.category)) * (forward ? 1 : -1);
                    if (distance > 0 &&
                        (!best || distance < (rowOf(best->category) - rowOf(at.category)) * (forward ? 1 : -1)))
                        best = cell;
                }
                target = best;
                break;
            }
            case Step::Right:
            case Step::Left: {
                std::optional<Cell> best;
                for (const Cell& cell : cells) {
                    if (cell.category != at.category) continue;
                    // The same by column: Left from column 3 gives 2 for column 1 and 1 for column
                    // 2, so column 2 is taken.
                    const int distance = (cell.column - at.column) * (forward ? 1 : -1);
                    if (distance > 0 && (!best || distance < (best->column - at.column) * (forward ? 1 : -1)))
                        best = cell;
                }
                target = best;
                break;
            }
        }
    }
    // No target means no cell lies that way. With a single free cell Next and Previous wrap round
    // to the mark itself, which is no change either.
    if (!target || target == marked_) return false;
    marked_ = target;
    seat_ = state.CurrentPlayer;
    return true;
}

bool CellCursor::Follow(const GameState& state) {
    if (!marked_) return false;
    // The seat is compared because the same cell may be free for the next player too, and the mark
    // would otherwise pass to them. The column test drops a mark in column 3 when the new rule set
    // has fewer columns.
    const bool stays = !state.GameOver && seat_ == state.CurrentPlayer &&
                       OnCard(state.ActiveRules, marked_->category) &&
                       marked_->column <= InfoOf(state.ActiveRules).columns &&
                       state.CellFree(marked_->category, marked_->column, state.CurrentPlayer);
    if (stays) return false;
    marked_.reset();
    return true;
}

bool CellCursor::Clear() {
    const bool was = marked_.has_value();
    marked_.reset();
    return was;
}

}  // namespace velkaro
