#pragma once
// A move: one thing a player does to the game in progress, as a plain value. Every source of
// moves (a click or key on the card, a computer seat, another machine at a table) makes one, and
// GameSession::Apply is where it takes effect; observers are told the same value afterwards.
//
//   Throw        throw the dice that are not held (the faces come from the session's random source)
//   Hold, Free   hold a free die, free a held one (die 1..DiceCount)
//   Book         book the dice on the table into a cell of the player on turn
//   Undo         take the last booking back
//
// A move names no player: it is always made for the seat on turn (an undo: for the seat whose
// booking it takes back). Whether a move can act now is the game's business (GameSession::
// CanApply); whether it fits a rule set at all is FitsRules.

#include <string>

#include "game/rules.h"

namespace velkaro {

// One cell of a score card: a category and its column (1 outside Triple, 1..3 under Triple).
struct Cell {
    Category category = Category::Ones;
    int column = 1;
    friend bool operator==(const Cell&, const Cell&) = default;
};

struct Move {
    enum class Kind { Throw, Hold, Free, Book, Undo };
    Kind kind = Kind::Throw;
    int die = 0;  // Hold, Free: the die, 1..6; 0 for the other kinds
    Cell cell{};  // Book: the cell; Ones in column 1 for the other kinds

    static Move Throw() { return {}; }
    static Move Hold(int die) { return {Kind::Hold, die, {}}; }
    static Move Free(int die) { return {Kind::Free, die, {}}; }
    static Move Book(Cell cell) { return {Kind::Book, 0, cell}; }
    static Move Book(Category category, int column = 1) { return Book(Cell{category, column}); }
    static Move Undo() { return {Kind::Undo, 0, {}}; }

    friend bool operator==(const Move&, const Move&) = default;
};

// Whether `move` names only what a game under `rules` has: a die of its dice, a category of its
// card in one of its columns. Says nothing of whether the move can act now.
bool FitsRules(const Move& move, RuleSet rules);

// The move in words, for logs and failing tests ("throw", "hold 3", "free 3", "book Chance",
// "book Yahtzee column 3", "undo"). Text for people: nothing parses it back.
std::string Describe(const Move& move);

}  // namespace velkaro
