/*
 * Judges a move purely against the static rule tables, without looking at a game, and puts moves
 * into words. The session relies on the first to keep bad indexes away from its state, and on the
 * second to report a move that failed it.
 */
#include "game/move.h"

namespace velkaro {

bool FitsRules(const Move& move, RuleSet rules) {
    const RuleSetInfo& info = InfoOf(rules);
    const bool noDie = move.die == 0;
    const bool noCell = move.cell == Cell{};
    switch (move.kind) {
        case Move::Kind::Throw:
        case Move::Kind::Undo:
            return noDie && noCell;
        case Move::Kind::Hold:
        case Move::Kind::Free:
            // Die 6 fits Maxi with its six dice, but no rule set that has five.
            return move.die >= 1 && move.die <= info.diceCount && noCell;
        case Move::Kind::Book: {
            const int c = static_cast<int>(move.cell.category);
            // The range test precedes OnCard so that a number outside 0..22 is refused before it
            // is used as a category.
            if (!noDie || c < 0 || c >= kCategoryCount || !OnCard(rules, move.cell.category)) return false;
            const int columns = rules == RuleSet::Triple && HasTripleRow(move.cell.category) ? info.columns : 1;
            return move.cell.column >= 1 && move.cell.column <= columns;
        }
    }
    return false;
}

std::string Describe(const Move& move) {
    switch (move.kind) {
        case Move::Kind::Throw:
            return "throw";
        case Move::Kind::Hold:
            return "hold " + std::to_string(move.die);
        case Move::Kind::Free:
            return "free " + std::to_string(move.die);
        case Move::Kind::Book: {
            const int c = static_cast<int>(move.cell.category);
            // Must cope with moves that do not fit, since Apply describes exactly those; InfoOf
            // would abort on a category outside the table, so its number is printed instead.
            std::string text = "book " + (c >= 0 && c < kCategoryCount ? std::string(InfoOf(move.cell.category).caption)
                                                                       : "category " + std::to_string(c));
            if (move.cell.column != 1) text += " column " + std::to_string(move.cell.column);
            return text;
        }
        case Move::Kind::Undo:
            return "undo";
    }
    return "move of kind " + std::to_string(static_cast<int>(move.kind));
}

}  // namespace velkaro
