#pragma once
// A table of one game played at random as moves of a game session, for the records' tests and
// their writer program: every step is a throw, a hold, a booking or now and then an undo, and
// the recorder, when there is one, observes the session as it observes the main window's.

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "game/game_session.h"
#include "records/recorder.h"
#include "tests/game/fakes.h"

namespace velkaro::testing {

struct RandomTable {
    explicit RandomTable(RuleSet rules, int players, std::uint32_t seed)
        : session(display, std::make_unique<ScriptedRandom>(), std::make_unique<FixedClock>(),
                  FreshState(rules, players)),
          rng(seed) {
        for (int p = 1; p <= players; ++p) state.PlayerName[p] = "Seat " + std::to_string(p);
        session.AddObserver(toRecorder);
    }
    ~RandomTable() { session.RemoveObserver(toRecorder); }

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

    // Runs just before an undo is made, when set.
    std::function<void()> beforeUndo;

    // One move; returns true when it was a booking.
    bool Step() {
        bool booked = false;
        const bool canThrow = state.ThrowsLeft[state.CurrentPlayer] > 0;
        if (game.CanUndo() && rng() % 8 == 0) {
            if (beforeUndo) beforeUndo();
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
        return booked;
    }

    void NewGame() { session.NewGame(); }

    // The game's operations, as the moves that make them.
    struct Moves {
        GameSession& session;
        void ThrowDice() { session.Apply(Move::Throw()); }
        void ToggleHold(int die) { session.Apply(session.State().Held[die] ? Move::Free(die) : Move::Hold(die)); }
        bool BookCategory(Category category, int column) { return session.Apply(Move::Book(category, column)); }
        void UndoLastBooking() { session.Apply(Move::Undo()); }
        bool CanUndo() const { return session.CanUndo(); }
        bool Restore(const SavedGame& game) { return session.Restore(game); }
    };
    // Tells `recorder`, while one is set.
    struct ToRecorder : GameObserver {
        Recorder*& recorder;
        explicit ToRecorder(Recorder*& to) : recorder(to) {}
        void MoveApplied(const Move& move, int player, const GameState& state) override {
            if (recorder != nullptr) recorder->MoveApplied(move, player, state);
        }
        void GameStarted(const GameState& state) override {
            if (recorder != nullptr) recorder->GameStarted(state);
        }
    };

    QuietDisplay display;
    GameSession session;
    GameState& state = session.Setup();
    ScriptedRandom& random = static_cast<ScriptedRandom&>(session.Random());
    Moves game{session};
    std::mt19937 rng;
    Recorder* recorder = nullptr;
    ToRecorder toRecorder{recorder};
};

}  // namespace velkaro::testing
