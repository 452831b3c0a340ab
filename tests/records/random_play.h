#pragma once
// A table of one game played at random through the game's operations, for the records' tests
// and their writer program: every step is a throw, a hold, a booking or now and then an undo,
// and the recorder, when there is one, sees the state after each.

#include <random>
#include <string>
#include <vector>

#include "game/game.h"
#include "records/recorder.h"
#include "tests/game/fakes.h"

namespace velkaro::testing {

struct RandomTable {
    explicit RandomTable(RuleSet rules, int players, std::uint32_t seed)
        : state(FreshState(rules, players)), rng(seed) {
        for (int p = 1; p <= players; ++p) state.PlayerName[p] = "Seat " + std::to_string(p);
    }

    std::vector<std::pair<Category, int>> FreeCells() const {
        std::vector<std::pair<Category, int>> cells;
        for (int c = 0; c < kCategoryCount; ++c) {
            const auto category = static_cast<Category>(c);
            if (!OnCard(state.ActiveRules, category)) continue;
            for (int column = 1; column <= InfoOf(state.ActiveRules).columns; ++column)
                if (state.CellFree(category, column, state.CurrentPlayer)) cells.emplace_back(category, column);
        }
        return cells;
    }

    // One operation; returns true when it was a booking.
    bool Step() {
        bool booked = false;
        const bool canThrow = state.ThrowsLeft[state.CurrentPlayer] > 0;
        if (game.CanUndo() && rng() % 8 == 0) {
            game.UndoLastBooking();
        } else if (state.Thrown && (!canThrow || rng() % 3 == 0)) {
            const auto cells = FreeCells();
            const auto [category, column] = cells[rng() % cells.size()];
            booked = game.BookCategory(category, column);
        } else if (state.Thrown && rng() % 2 == 0) {
            game.ToggleHold(static_cast<int>(rng() % static_cast<unsigned>(state.DiceCount)) + 1);
        } else {
            std::string faces;
            for (int i = 0; i < kMaxDice; ++i) faces += static_cast<char>('1' + rng() % 6);
            random.faces.clear();
            random.Push(faces);
            game.ThrowDice();
        }
        if (recorder != nullptr) recorder->Observe(state);
        return booked;
    }

    void NewGame() {
        game.NewGame();
        if (recorder != nullptr) recorder->Observe(state);
    }

    GameState state;
    std::mt19937 rng;
    QuietDisplay display;
    ScriptedRandom random;
    FixedClock clock;
    Game game{state, display, random, clock};
    Recorder* recorder = nullptr;
};

}  // namespace velkaro::testing
