#pragma once
// A game on a fresh state, its display recorded, its dice scripted: the fixture of the game
// logic's tests.

#include <gtest/gtest.h>

#include <string>

#include "game/game.h"
#include "tests/game/fakes.h"

namespace velkaro::testing {

struct Table {
    explicit Table(RuleSet rules = RuleSet::American, int players = 1) : state(FreshState(rules, players)) {
        game.NewGame();
    }
    // Throws with the faces given for the dice that are not held, in die order.
    void Throw(const std::string& faces) {
        random.Push(faces);
        game.ThrowDice();
    }
    bool Book(Category category, int column = 1) { return game.BookCategory(category, column); }
    // A throw of `faces` booked in `category`, which must take it.
    void Play(const std::string& faces, Category category, int column = 1) {
        Throw(faces);
        ASSERT_TRUE(Book(category, column)) << faces;
    }
    std::string Cell(Category category, int column = 1) const {
        return display.card.cells[static_cast<std::size_t>(category)][static_cast<std::size_t>(column - 1)].value_or(
            "(unwritten)");
    }

    GameState state;
    RecordingDisplay display;
    ScriptedRandom random;
    FixedClock clock;
    Game game{state, display, random, clock};
};

}  // namespace velkaro::testing
