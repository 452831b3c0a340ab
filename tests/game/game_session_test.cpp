// The game session: whole games played through Apply, held against the same moves made through
// Game's operations; what the observers hear; the moves that cannot act.

#include "game/game_session.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

#include "tests/game/fakes.h"
#include "tests/game/invariants.h"

namespace velkaro {
namespace {

using testing::FixedClock;
using testing::FreshState;
using testing::RecordingDisplay;
using testing::ScriptedRandom;
using testing::SeededRandom;

// What an observer was told, with the game as it stood at that moment.
struct Heard {
    // Taken at the moment of the call, since most tests look at a report only after later moves
    // have changed the game.
    bool started = false;  // GameStarted; else MoveApplied
    Move move;
    int player = 0;
    // A copy of the game, so it keeps the position as reported. The pointer below it is only good
    // for comparing addresses, because what it points to changes with the next move.
    SavedGame game;
    const GameState* state = nullptr;
    std::size_t displayCalls = 0;  // the display's calls made by then
    friend bool operator==(const Heard&, const Heard&) = default;
};

// Writes down each report before it runs the test's hook, so a hook that makes a move or changes
// the observer list finds its own report already in `heard`.
class Listener : public GameObserver {
public:
    // Without a display, every report carries a displayCalls of 0, which is enough for tests that
    // look only at moves and order.
    explicit Listener(const RecordingDisplay* display = nullptr) : display_(display) {}
    void MoveApplied(const Move& move, int player, const GameState& state) override {
        heard.push_back({false, move, player, SavedGameOf(state), &state, DisplayCalls()});
        if (onMove) onMove(move);
    }
    void GameStarted(const GameState& state) override {
        // The hook is not run for a new game. Player 0 marks that no seat made a move here, as
        // seats count from 1.
        heard.push_back({true, {}, 0, SavedGameOf(state), &state, DisplayCalls()});
    }
    std::vector<Heard> heard;
    // Empty unless a test sets it, and tested before the call, so assigning nullptr switches it
    // off again.
    std::function<void(const Move&)> onMove;

private:
    std::size_t DisplayCalls() const { return display_ ? display_->calls.size() : 0; }
    const RecordingDisplay* display_;
};

// A session on a fresh state, dice from a script, a game begun and nothing heard yet.
struct Scripted {
    // Owned hands the dice to the session and leaves a plain pointer behind in `random`, through
    // which the test goes on feeding faces.
    explicit Scripted(RuleSet rules = RuleSet::American, int players = 1)
        : session(display, Owned(random), std::make_unique<FixedClock>(), FreshState(rules, players)) {
        // The listener has to be on before NewGame and is emptied after it, so heard[0] in a test
        // is the first move the test itself makes.
        session.AddObserver(listener);
        session.NewGame();
        listener.heard.clear();
    }
    // The pointer is valid only as long as the session keeps the source alive, which here is the
    // life of the fixture.
    static std::unique_ptr<RandomSource> Owned(ScriptedRandom*& random) {
        auto owned = std::make_unique<ScriptedRandom>();
        random = owned.get();
        return owned;
    }
    // Pushes one digit for each die that is free, in die order, before the move is applied. If the
    // throw is refused the digits stay queued and would be the first ones used by the next throw.
    bool Throw(const std::string& faces) {
        random->Push(faces);
        return session.Apply(Move::Throw());
    }
    const GameState& State() const { return session.State(); }

    // The order of these members matters. They are initialised from top to bottom, so `random`
    // gets its nullptr first and the session's initialiser then sets it; declared after the
    // session, it would be reset to null. The session is also destroyed first, while the display
    // and listener it refers to still exist.
    RecordingDisplay display;
    ScriptedRandom* random = nullptr;
    Listener listener{&display};
    GameSession session;
};

// Every move a game under `rules` can name, legal now or not.
std::vector<Move> EveryMove(RuleSet rules) {
    // Under American, for example, this gives 2 moves, 10 holds and frees for five dice, and 13
    // bookings: 25 in all. Triple has 15 categories in 3 columns, so 45 bookings and 57 moves.
    std::vector<Move> moves{Move::Throw(), Move::Undo()};
    const RuleSetInfo& info = InfoOf(rules);
    for (int die = 1; die <= info.diceCount; ++die) {
        moves.push_back(Move::Hold(die));
        moves.push_back(Move::Free(die));
    }
    for (int c = 0; c < kCategoryCount; ++c) {
        const auto category = static_cast<Category>(c);
        // Categories off the card must stay out: Apply stops the program on a move that does not
        // fit the rule set, while a move that merely cannot act now returns false.
        if (!OnCard(rules, category)) continue;
        for (int column = 1; column <= info.columns; ++column) moves.push_back(Move::Book(category, column));
    }
    return moves;
}

// The same move through Game's own operations.
void ApplyThroughGame(Game& game, const Move& move) {
    // Call this only for a move the session has just applied. Hold and Free both become
    // ToggleHold, which goes the right way only because the session has already established that
    // the die was free or held.
    switch (move.kind) {
        case Move::Kind::Throw:
            game.ThrowDice();
            return;
        case Move::Kind::Hold:
        case Move::Kind::Free:
            game.ToggleHold(move.die);
            return;
        case Move::Kind::Book:
            ASSERT_TRUE(game.BookCategory(move.cell.category, move.cell.column));
            return;
        case Move::Kind::Undo:
            game.UndoLastBooking();
            return;
    }
}

// The saved form is compared first, then fields of the live state on their own. The function
// returns void because a failing ASSERT leaves it with a plain return.
void ExpectSameGame(const GameState& a, const GameState& b) {
    ASSERT_EQ(SavedGameOf(a), SavedGameOf(b));
    ASSERT_EQ(a.LastBooked, b.LastBooked);
    ASSERT_EQ(a.Thrown, b.Thrown);
    // Runs over all dice and seats there can be, not only those in play, so a stray write to an
    // unused slot shows as a difference too.
    for (int i = 1; i <= kMaxDice; ++i) ASSERT_EQ(a.LastThrow[i], b.LastThrow[i]) << "die " << i;
    for (int p = 1; p <= kMaxPlayers; ++p) {
        ASSERT_EQ(a.CardTotal[p], b.CardTotal[p]) << "player " << p;
        ASSERT_EQ(a.TripleGrandTotal[p], b.TripleGrandTotal[p]) << "player " << p;
    }
}

// A whole game of random moves, some of which cannot act, through a session and, move for move,
// through a Game of its own. The session must act exactly when the Game would, leave the same
// game, and tell its observer each applied move once, in order, after the move is complete.
void PlayWholeGame(RuleSet rules, int players, std::uint32_t seed) {
    SCOPED_TRACE(::testing::Message() << "rules " << static_cast<int>(rules) << ", " << players << " players, seed "
                                      << seed);
    GameState start = FreshState(rules, players);
    if (players >= 2) start.Seats[2] = SeatKind::Good;  // its bookings cannot be undone

    RecordingDisplay display;
    // Both sides get dice of the same seed and a fixed clock, so the same moves must give the same
    // faces. A die drawn on one side only would set the two games apart.
    GameSession session(display, std::make_unique<SeededRandom>(seed), std::make_unique<FixedClock>(), start);
    Listener listener(&display);
    session.AddObserver(listener);

    // A copy of its own, which the Game below works on directly. The session's state is compared
    // with it after each step.
    GameState reference = start;
    RecordingDisplay referenceDisplay;
    SeededRandom referenceRandom(seed);
    FixedClock referenceClock;
    Game game(reference, referenceDisplay, referenceRandom, referenceClock);

    session.NewGame();
    game.NewGame();
    ASSERT_EQ(listener.heard.size(), 1u);
    EXPECT_TRUE(listener.heard[0].started);

    const std::vector<Move> every = EveryMove(rules);
    // Moves are chosen by a generator separate from the dice, so choosing never uses up a number
    // that a throw needs. Seed 101 gives 101 * 7919 + 3 = 799822.
    std::mt19937 choose(seed * 7919u + 3u);
    auto chance = [&](int percent) { return std::uniform_int_distribution<int>(0, 99)(choose) < percent; };
    auto any = [&](const std::vector<Move>& moves) {
        // The list must not be empty, as size() - 1 would wrap round to a huge index.
        return moves[std::uniform_int_distribution<std::size_t>(0, moves.size() - 1)(choose)];
    };
    int applied = 0, refused = 0, undos = 0;
    for (int step = 0; !session.State().GameOver; ++step) {
        ASSERT_LT(step, 20'000) << "the game does not end";
        // A reference to the live state, not a copy: after Apply it shows the new position.
        // Whatever is needed from before the move has to be read out first.
        const GameState& s = session.State();
        Move move = Move::Throw();
        // In 15 steps of 100 the move is drawn from the whole list, whether it can act or not.
        // Most of the later branches pick moves that can, so this is a main source of refusals.
        if (chance(15)) {
            move = any(every);
        } else if (!s.Thrown) {
            // Undo can act only between a booking and the next throw, so it is tried here, before
            // the turn's first throw. It is refused at the start of a game and after a computer
            // seat's booking.
            move = chance(25) ? Move::Undo() : Move::Throw();
        } else if (chance(30) && s.ThrowsLeft[s.CurrentPlayer] > 0) {
            move = Move::Throw();
        } else if (chance(30)) {
            const int die = std::uniform_int_distribution<int>(1, s.DiceCount)(choose);
            // Looks at the die first and picks the direction that can act; the opposite one would
            // be refused.
            move = s.Held[die] ? Move::Free(die) : Move::Hold(die);
        } else {
            // The session itself says which cells are open to these dice. Dice are on the table
            // and the game is not over, so at least one booking has to be possible.
            std::vector<Move> free;
            for (const Move& m : every)
                if (m.kind == Move::Kind::Book && session.CanApply(m)) free.push_back(m);
            ASSERT_FALSE(free.empty());
            move = any(free);
        }
        SCOPED_TRACE(::testing::Message() << "step " << step << ": " << Describe(move));

        // An undo belongs to the seat that booked, which is usually not the seat now on turn. It
        // must be read before Apply, because the undo moves the turn back.
        const int player = move.kind == Move::Kind::Undo ? s.BookingPlayer() : s.CurrentPlayer;
        const SavedGame before = SavedGameOf(s);
        const std::size_t callsBefore = display.calls.size();
        const std::size_t heardBefore = listener.heard.size();
        // Asked before Apply and then compared with its result: the two must agree for each move
        // tried, in both directions.
        const bool can = session.CanApply(move);
        ASSERT_EQ(session.Apply(move), can);
        if (!can) {
            ++refused;
            ASSERT_EQ(listener.heard.size(), heardBefore) << "nobody hears of a move that cannot act";
            ASSERT_EQ(SavedGameOf(s), before);
            ASSERT_EQ(display.calls.size(), callsBefore) << "a move that cannot act shows nothing";
            // The reference made no move either, so equality here also covers the fields that the
            // saved form above is not relied on for.
            ExpectSameGame(s, reference);
            continue;
        }
        ++applied;
        undos += move.kind == Move::Kind::Undo ? 1 : 0;
        ApplyThroughGame(game, move);
        ExpectSameGame(s, reference);
        testing::CheckInvariants(s, "after the move");
        ASSERT_EQ(listener.heard.size(), heardBefore + 1) << "one report per move";
        const Heard& heard = listener.heard.back();
        EXPECT_FALSE(heard.started);
        EXPECT_EQ(heard.move, move);
        EXPECT_EQ(heard.player, player);
        EXPECT_EQ(heard.game, SavedGameOf(s)) << "the observer hears the game as the move left it";
        // Compared by address: the observer is handed the session's own state and not a copy of
        // it.
        EXPECT_EQ(heard.state, &s);
        // The count at the time of the report equals the count after Apply has returned, so the
        // display was given nothing more once the observer had been told.
        EXPECT_EQ(heard.displayCalls, display.calls.size()) << "the observer hears after the display has shown it";
    }
    // Without these two checks a run in which no move was refused, or none undone, would pass
    // without having tested those paths.
    EXPECT_GT(refused, 0);
    EXPECT_GT(undos, 0);
    // One more than the applied moves, for the GameStarted report at the beginning.
    ASSERT_EQ(listener.heard.size(), static_cast<std::size_t>(applied) + 1);
    // Once the game is over nothing can act.
    for (const Move& move : every) EXPECT_FALSE(session.Apply(move)) << Describe(move);
    EXPECT_EQ(listener.heard.size(), static_cast<std::size_t>(applied) + 1);
}

TEST(GameSession, WholeGamesActAsTheGameOperationsAndAreHeardMoveByMove) {
    for (int r = 0; r < kRuleSetCount; ++r)
        for (int players = 1; players <= 3; ++players)
            for (std::uint32_t seed : {1u, 2u}) {
                // Gives each rule set dice of its own: rule set 3 plays with seeds 103 and 203.
                PlayWholeGame(static_cast<RuleSet>(r), players, seed * 100u + static_cast<std::uint32_t>(r));
                // An ASSERT inside PlayWholeGame leaves only that function, so the loops have to
                // be stopped here.
                if (::testing::Test::HasFatalFailure()) return;
            }
}

// A situation, prepared through the session, and a move that cannot act in it.
struct Refusal {
    const char* name;
    RuleSet rules;
    int players;
    // Runs on a fixture whose game has already begun. It returns void so that it can use ASSERT;
    // the test checks for a fatal failure after it.
    std::function<void(Scripted&)> prepare;
    Move move;
};

TEST(GameSession, AMoveThatCannotActChangesNothingAndIsHeardByNobody) {
    const auto nothing = [](Scripted&) {};
    const auto thrown = [](Scripted& t) { ASSERT_TRUE(t.Throw("12345")); };
    const Refusal cases[] = {
        {"hold before the first throw", RuleSet::American, 1, nothing, Move::Hold(1)},
        {"free before the first throw", RuleSet::American, 1, nothing, Move::Free(1)},
        {"book before the first throw", RuleSet::American, 1, nothing, Move::Book(Category::Chance)},
        {"free a free die", RuleSet::American, 1, thrown, Move::Free(2)},
        {"hold a held die", RuleSet::American, 1,
         [](Scripted& t) {
             ASSERT_TRUE(t.Throw("12345"));
             ASSERT_TRUE(t.session.Apply(Move::Hold(2)));
         },
         Move::Hold(2)},
        {"throw with no throw left", RuleSet::Maxi, 1,
         [](Scripted& t) {
             // No die is held, so each throw takes all six faces, and the third uses up the turn.
             for (int i = 0; i < 3; ++i) ASSERT_TRUE(t.Throw("123456"));
         },
         Move::Throw()},
        {"book a booked cell", RuleSet::American, 1,
         [](Scripted& t) {
             ASSERT_TRUE(t.Throw("66666"));
             ASSERT_TRUE(t.session.Apply(Move::Book(Category::Yahtzee)));
             // With one player the turn comes back to the same seat. The new throw is needed so
             // that the booked cell, and not a missing throw, is the reason for the refusal.
             ASSERT_TRUE(t.Throw("66666"));
         },
         Move::Book(Category::Yahtzee)},
        {"book a booked column of a Triple row", RuleSet::Triple, 1,
         [](Scripted& t) {
             ASSERT_TRUE(t.Throw("44412"));
             ASSERT_TRUE(t.session.Apply(Move::Book(Category::Fours, 2)));
             // Columns 1 and 3 of the row are still open; only the column already booked is
             // refused.
             ASSERT_TRUE(t.Throw("44412"));
         },
         Move::Book(Category::Fours, 2)},
        {"undo with nothing booked", RuleSet::American, 1, nothing, Move::Undo()},
        {"undo after a throw", RuleSet::Swedish, 2,
         [](Scripted& t) {
             ASSERT_TRUE(t.Throw("12345"));
             ASSERT_TRUE(t.session.Apply(Move::Book(Category::Chance)));
             // This throw is seat 2's, and it makes seat 1's booking final.
             ASSERT_TRUE(t.Throw("12345"));
         },
         Move::Undo()},
        {"a second undo", RuleSet::Swedish, 2,
         [](Scripted& t) {
             ASSERT_TRUE(t.Throw("12345"));
             ASSERT_TRUE(t.session.Apply(Move::Book(Category::Chance)));
             ASSERT_TRUE(t.session.Apply(Move::Undo()));
         },
         Move::Undo()},
        {"undo of a computer's booking", RuleSet::Swedish, 2,
         [](Scripted& t) {
             // Seat 1 is the seat on turn after NewGame, so the booking below is a computer's
             // although the test makes it.
             t.session.Setup().Seats[1] = SeatKind::Expert;
             t.session.NewGame();
             ASSERT_TRUE(t.Throw("12345"));
             ASSERT_TRUE(t.session.Apply(Move::Book(Category::Chance)));
         },
         Move::Undo()},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.name);
        Scripted t(c.rules, c.players);
        c.prepare(t);
        if (HasFatalFailure()) return;
        // Everything is measured after the preparation, whose own moves have shown, sounded and
        // reported things.
        const SavedGame before = SavedGameOf(t.State());
        const int lastBooked = t.State().LastBooked;
        const std::size_t calls = t.display.calls.size();
        const std::size_t sounds = t.display.sounds.size();
        const std::size_t heard = t.listener.heard.size();
        // Six faces are enough for a throw under any of the rule sets. The prepared throws used up
        // exactly what they pushed, so six left at the end means no die was drawn.
        t.random->Push("666666");
        EXPECT_FALSE(t.session.CanApply(c.move));
        EXPECT_FALSE(t.session.Apply(c.move));
        EXPECT_EQ(SavedGameOf(t.State()), before);
        EXPECT_EQ(t.State().LastBooked, lastBooked);
        EXPECT_EQ(t.display.calls.size(), calls);
        EXPECT_EQ(t.display.sounds.size(), sounds) << "no sound";
        EXPECT_EQ(t.listener.heard.size(), heard) << "nobody is told";
        EXPECT_EQ(t.random->faces.size(), 6u) << "no die is thrown";
    }
}

TEST(GameSession, UndoIsHeardForTheSeatWhoseBookingItTakesBack) {
    Scripted t(RuleSet::Swedish, 2);
    ASSERT_TRUE(t.Throw("66652"));
    ASSERT_TRUE(t.session.Apply(Move::Hold(3)));
    ASSERT_TRUE(t.session.Apply(Move::Book(Category::Sixes)));
    ASSERT_EQ(t.State().CurrentPlayer, 2);
    ASSERT_TRUE(t.session.Apply(Move::Undo()));

    // Throw, hold, booking and undo, each reported for player 1, although the turn has already
    // passed to player 2 when the booking is heard.
    ASSERT_EQ(t.listener.heard.size(), 4u);
    const std::vector<Move> moves{Move::Throw(), Move::Hold(3), Move::Book(Category::Sixes), Move::Undo()};
    for (std::size_t i = 0; i < moves.size(); ++i) {
        EXPECT_EQ(t.listener.heard[i].move, moves[i]) << i;
        EXPECT_EQ(t.listener.heard[i].player, 1) << i;
    }
    // Dice are numbered from 1 in a move and from 0 in the saved game, so die 3 is at index 2.
    EXPECT_EQ(t.listener.heard[1].game.held, (std::array<bool, 6>{false, false, true, false, false, false}));
    const SavedGame& booked = t.listener.heard[2].game;
    EXPECT_EQ(booked.currentPlayer, 2) << "the booking has passed the turn";
    // Three sixes make 18. The indexes are seat 1, the category and column 1, each counted from 0.
    EXPECT_EQ(booked.cells[0][static_cast<std::size_t>(Category::Sixes)][0], 18);
    const SavedGame& undone = t.listener.heard[3].game;
    EXPECT_EQ(undone.currentPlayer, 1);
    EXPECT_EQ(undone.cells[0][static_cast<std::size_t>(Category::Sixes)][0], std::nullopt);
    EXPECT_EQ(undone.dice, (std::array<int, 6>{6, 6, 6, 5, 2, 0}));
    // The undo gives back the faces but not the hold on die 3 that the player had before booking.
    EXPECT_EQ(undone.held, (std::array<bool, 6>{})) << "every die free";
    EXPECT_EQ(undone.throwsLeft, 2);

    // The turn goes on from the given-back dice, and the next booking passes it as usual.
    ASSERT_TRUE(t.session.Apply(Move::Book(Category::Chance)));
    EXPECT_EQ(t.listener.heard.back().player, 1);
    EXPECT_EQ(t.State().CurrentPlayer, 2);
}

TEST(GameSession, ObserversAreToldInOrderAndMayComeAndGoWhileTold) {
    Scripted t;
    Listener second, third, late;
    t.session.AddObserver(second);
    t.session.AddObserver(second);  // once only
    t.session.AddObserver(third);
    std::vector<const Listener*> order;
    t.listener.onMove = [&](const Move&) {
        order.push_back(&t.listener);
        // Removal works at once, even in the round of reports now under way: third was on the list
        // when the move was made but is not reached. An added observer waits for the next move.
        t.session.RemoveObserver(third);  // not told of this move
        t.session.AddObserver(late);      // told from the next one on
    };
    second.onMove = [&](const Move&) { order.push_back(&second); };
    third.onMove = [&](const Move&) { order.push_back(&third); };

    ASSERT_TRUE(t.Throw("12345"));
    EXPECT_EQ(order, (std::vector<const Listener*>{&t.listener, &second}));
    EXPECT_EQ(second.heard.size(), 1u);
    EXPECT_TRUE(third.heard.empty());
    EXPECT_TRUE(late.heard.empty());

    // The hook would otherwise add and remove observers again on the next move.
    t.listener.onMove = nullptr;
    t.session.RemoveObserver(second);
    t.session.RemoveObserver(second);  // not there: nothing
    ASSERT_TRUE(t.session.Apply(Move::Hold(1)));
    EXPECT_EQ(second.heard.size(), 1u);
    ASSERT_EQ(late.heard.size(), 1u);
    EXPECT_EQ(late.heard[0].move, Move::Hold(1));
    // `late` is declared after the fixture and so is destroyed before the session; it is taken off
    // the list while it still exists.
    t.session.RemoveObserver(late);
}

TEST(GameSession, AMoveMadeWhileAnotherIsAppliedCannotAct) {
    Scripted t(RuleSet::American, 1);
    // An observer that answers a move with a move.
    bool could = true, did = true;
    // Hold(1) would be legal after this throw, so only the move still in progress can be the
    // reason for refusing it. Both flags start out true, so the test also fails if the hook is
    // never run.
    t.listener.onMove = [&](const Move& move) {
        if (move.kind != Move::Kind::Throw) return;
        could = t.session.CanApply(Move::Hold(1));
        did = t.session.Apply(Move::Hold(1));
    };
    ASSERT_TRUE(t.Throw("12345"));
    EXPECT_FALSE(could);
    EXPECT_FALSE(did);
    EXPECT_FALSE(t.State().Held[1]);
    // Only the throw is heard; the refused hold leaves no report.
    EXPECT_EQ(t.listener.heard.size(), 1u);
    t.listener.onMove = nullptr;
    EXPECT_TRUE(t.session.Apply(Move::Hold(1))) << "once the move is done, moves act again";
}

// A display whose name entry (a modal dialog, in the window) lets a move through, as a timer
// firing inside the dialog would.
class MovingDisplay : public RecordingDisplay {
public:
    // Reached from inside the Apply of a booking. It tries a move that the dice on the table would
    // allow and saves the position it finds, then lets the recording display answer as usual.
    std::optional<std::string> AskHighScoreName(const std::optional<std::string>& prefill) override {
        if (session) {
            heldInDialog = session->Apply(Move::Hold(1));
            dialogState = SavedGameOf(session->State());
        }
        return RecordingDisplay::AskHighScoreName(prefill);
    }
    // Set after construction, because the session needs the display first. While it is null, the
    // class behaves as a plain RecordingDisplay.
    GameSession* session = nullptr;
    // Starts as true so that a dialog that never opens cannot pass for a refused move.
    bool heldInDialog = true;
    SavedGame dialogState;
};

TEST(GameSession, AMoveMadeFromADisplayCallOfAnotherCannotAct) {
    // Two seats with one open cell each, seat 1 on turn: its booking completes its card, and the
    // game asks for its name while the turn is still seat 1's, the dice still on the table.
    SavedGame game;
    game.rules = RuleSet::American;
    game.playerCount = 2;
    for (int seat = 0; seat < 2; ++seat)
        for (int c = 0; c < kCategoryCount; ++c) {
            const auto category = static_cast<Category>(c);
            // A 0 means booked with no points, while a cell left without a value is open. Only
            // Chance stays open for both seats.
            if (OnCard(RuleSet::American, category) && category != Category::Chance)
                game.cells[static_cast<std::size_t>(seat)][static_cast<std::size_t>(c)][0] = 0;
        }
    game.throwsLeft = 2;
    game.dice = {6, 6, 6, 6, 6, 0};
    ASSERT_EQ(ValidateSavedGame(game), "");

    MovingDisplay display;
    Listener listener(&display);
    GameSession session(display, std::make_unique<ScriptedRandom>(), std::make_unique<FixedClock>(),
                        FreshState(RuleSet::American, 2));
    display.session = &session;
    session.AddObserver(listener);
    ASSERT_TRUE(session.Restore(game));
    // Five sixes in Chance give 30 points and fill seat 1's card, which brings up the name entry
    // inside this call.
    ASSERT_TRUE(session.Apply(Move::Book(Category::Chance)));
    ASSERT_EQ(display.Count("AskHighScoreName"), 1) << "30 points beat the table of zeros";
    EXPECT_FALSE(display.heldInDialog);
    EXPECT_EQ(display.dialogState.held, (std::array<bool, 6>{}));
    // Seat 2 still has its Chance to book.
    EXPECT_FALSE(session.State().GameOver);
    ASSERT_EQ(listener.heard.size(), 2u);
    EXPECT_TRUE(listener.heard[0].started);
    EXPECT_EQ(listener.heard[1].move, Move::Book(Category::Chance));
    EXPECT_EQ(listener.heard[1].player, 1);
    // The report comes only after the dialog has closed and the turn has passed.
    EXPECT_EQ(listener.heard[1].game.currentPlayer, 2);
}

TEST(GameSession, BeginningAGameIsHeardAndARefusedRestoreIsNot) {
    Scripted t(RuleSet::Swedish, 2);
    ASSERT_TRUE(t.Throw("12345"));
    t.session.SetRules(RuleSet::Maxi);
    // The one report is the throw made before the switch.
    EXPECT_EQ(t.listener.heard.size(), 1u) << "a rule switch is told to nobody";
    t.session.NewGame();
    ASSERT_EQ(t.listener.heard.size(), 2u);
    EXPECT_TRUE(t.listener.heard[1].started);
    EXPECT_EQ(t.listener.heard[1].game.rules, RuleSet::Maxi);
    EXPECT_EQ(t.listener.heard[1].game.throwsLeft, 3);

    SavedGame broken = SavedGameOf(t.State());
    // There are two players, so no seat 5 can be on turn. The refusal must also leave the
    // listener's count alone.
    broken.currentPlayer = 5;
    ASSERT_NE(ValidateSavedGame(broken), "");
    EXPECT_FALSE(t.session.Restore(broken));
    EXPECT_EQ(t.listener.heard.size(), 2u);

    // Taken from the new Maxi game, in which no cell is booked, so the card can be carried over to
    // Kismet. The held die shows that holds come through a restore.
    SavedGame resumed = SavedGameOf(t.State());
    resumed.rules = RuleSet::Kismet;
    resumed.throwsLeft = 1;
    resumed.dice = {3, 3, 3, 4, 4, 0};
    resumed.held = {true, false, false, false, false, false};
    ASSERT_TRUE(t.session.Restore(resumed));
    ASSERT_EQ(t.listener.heard.size(), 3u);
    EXPECT_TRUE(t.listener.heard[2].started);
    EXPECT_EQ(t.listener.heard[2].game, resumed);
    EXPECT_FALSE(t.session.CanApply(Move::Undo())) << "a restored game has no booking to take back";
    ASSERT_TRUE(t.session.Apply(Move::Book(Category::ColorHouse)));
    // The pips of 3, 3, 3, 4, 4 are 17, and the Color House adds 20.
    EXPECT_EQ(t.listener.heard.back().game.cells[0][static_cast<std::size_t>(Category::ColorHouse)][0], 37);
}

TEST(GameSession, AMoveThatDoesNotFitTheRuleSetIsRefusedByCanApplyAndStopsApply) {
    Scripted t(RuleSet::American, 1);
    ASSERT_TRUE(t.Throw("12345"));
    // A sixth die with five in play, a die below 1, a category off the card, a second column on a
    // card with one, and a throw that names a die.
    const Move misfits[] = {Move::Hold(6), Move::Free(0), Move::Book(Category::OnePair),
                            Move::Book(Category::Chance, 2), Move{Move::Kind::Throw, 3, {}}};
    for (const Move& move : misfits) {
        EXPECT_FALSE(FitsRules(move, RuleSet::American)) << Describe(move);
        EXPECT_FALSE(t.session.CanApply(move)) << Describe(move);
    }
    // Whether a move fits depends only on the move and the rule set: Maxi has six dice, and Triple
    // has columns 1 to 3 but no Villa.
    EXPECT_TRUE(FitsRules(Move::Hold(6), RuleSet::Maxi));
    EXPECT_TRUE(FitsRules(Move::Book(Category::Chance, 3), RuleSet::Triple));
    EXPECT_FALSE(FitsRules(Move::Book(Category::Chance, 4), RuleSet::Triple));
    EXPECT_FALSE(FitsRules(Move::Book(Category::Villa), RuleSet::Triple));
    // The death test runs its statement in a child process, so the session here is not touched.
    // The pattern has to match what is printed before the program stops.
    EXPECT_DEATH(t.session.Apply(Move::Hold(6)), "rule set in force: hold 6 under AmeRegler");
}

}  // namespace
}  // namespace velkaro
