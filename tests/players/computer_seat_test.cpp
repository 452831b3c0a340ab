// Computer seats: their decisions on set positions, and whole games of computer seats played
// through the game's operations with a seeded source, the invariants checked after every step.

#include "players/computer_seat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <map>
#include <random>

#include "game/game.h"
#include "game/game_session.h"
#include "scores/high_scores.h"
#include "tests/game/fakes.h"
#include "tests/game/invariants.h"
#include "tests/strategy/strategy_fixtures.h"
#include "tests/support/shared_tables.h"

namespace velkaro {
namespace {

using players::Advice;
using players::ComputerSeat;
using strategy::Choice;
using strategy::testing::Dice;
using testing::FixedClock;
using testing::FreshState;
using testing::RecordingDisplay;
using testing::ScriptedRandom;
using testing::SeededRandom;

Choice Keep(const std::string& faces, double value) {
    Choice c;
    c.kind = Choice::Kind::Keep;
    c.keep = Dice(faces);
    c.value = value;
    return c;
}

Choice Book(Category category, double value, int column = 1) {
    Choice c;
    c.kind = Choice::Kind::Book;
    c.cell = {category, column};
    c.value = value;
    return c;
}

Move Hold(int die) { return Move::Hold(die); }
Move Free(int die) { return Move::Free(die); }
const Move kThrow = Move::Throw();
Move BookMove(Category category, int column = 1) { return Move::Book(category, column); }

// An American table of one seat with the dice given, as after the turn's first throw.
struct Table {
    explicit Table(RuleSet rules = RuleSet::American) : state(FreshState(rules)) { game.NewGame(); }
    void Throw(const std::string& faces) {
        random.Push(faces);
        game.ThrowDice();
    }
    GameState state;
    RecordingDisplay display;
    ScriptedRandom random;
    FixedClock clock;
    Game game{state, display, random, clock};
};

// Plays `seat` until it throws or books; returns the moves made.
std::vector<Move> PlayUntilThrowOrBook(Table& t, ComputerSeat& seat, const Advice& advice) {
    std::vector<Move> moves;
    for (int guard = 0; guard < 10; ++guard) {
        const Move move = seat.NextMove(t.state, advice);
        moves.push_back(move);
        if (move.kind != Move::Kind::Hold && move.kind != Move::Kind::Free) break;
        EXPECT_EQ(t.state.Held[move.die], move.kind == Move::Kind::Free) << Describe(move);
        t.game.ToggleHold(move.die);
    }
    return moves;
}

TEST(ComputerSeat, ThrowsFirstAndPlaysTheBestChoiceNeverKeepingEverything) {
    Table t;
    ComputerSeat expert(SeatKind::Expert, 1);
    int asked = 0;
    const Advice advice = [&](const strategy::Position& position) {
        ++asked;
        EXPECT_EQ(position.throwsLeft, 2);
        EXPECT_EQ(position.dice, Dice("62646"));
        return std::vector<Choice>{Keep("66624", 30), Keep("666", 29), Book(Category::Chance, 28)};
    };
    EXPECT_EQ(expert.NextMove(t.state, advice), kThrow) << "before the first throw";
    EXPECT_EQ(asked, 0);
    t.Throw("62646");
    t.game.ToggleHold(2);  // a die held before the seat's decision that its keep does not want
    EXPECT_EQ(PlayUntilThrowOrBook(t, expert, advice), (std::vector<Move>{Hold(1), Free(2), Hold(3), Hold(5), kThrow}));
    EXPECT_EQ(asked, 1) << "one decision for one throw";
}

TEST(ComputerSeat, AKeepHoldsTheDiceAlreadyHeldFirst) {
    Table t;
    ComputerSeat expert(SeatKind::Expert, 1);
    t.Throw("55155");
    t.game.ToggleHold(4);
    const Advice advice = [](const strategy::Position&) {
        return std::vector<Choice>{Keep("55", 20), Book(Category::Fives, 19)};
    };
    EXPECT_EQ(PlayUntilThrowOrBook(t, expert, advice), (std::vector<Move>{Hold(1), kThrow}))
        << "die 4 stays held, die 1 joins it";
}

// A master plays the best choice for the chance to win (never keeping everything); between
// equal chances the best for points; without an answer about the chance, as the expert.
TEST(ComputerSeat, AMasterPlaysForTheChanceToWin) {
    const Advice advice = [](const strategy::Position&) {
        return std::vector<Choice>{Keep("5566", 226.25), Book(Category::Chance, 226), Keep("66", 224),
                                   Keep("566", 225)};
    };
    struct Case {
        const char* what;
        std::vector<Choice> toWin;
        Move plays;
    };
    const Case cases[] = {
        {"the best chance", {Keep("53566", 0.5), Keep("66", 0.0391), Keep("566", 0.0312), Keep("5566", 0.02)}, kThrow},
        {"equal chances: the best for points",
         {Keep("566", 1.0), Book(Category::Chance, 1.0), Keep("5566", 0.99)},
         BookMove(Category::Chance)},
        {"no answer: as the expert", {}, kThrow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Table t;
        t.Throw("55366");
        ComputerSeat master(SeatKind::Master, 1);
        const players::ToWinAdvice toWin = [&](const GameState& state) {
            EXPECT_EQ(&state, &t.state);
            return c.toWin;
        };
        std::vector<Move> moves;
        for (int guard = 0; guard < 10; ++guard) {
            const Move move = master.NextMove(t.state, advice, toWin);
            moves.push_back(move);
            if (move.kind != Move::Kind::Hold && move.kind != Move::Kind::Free) break;
            t.game.ToggleHold(move.die);
        }
        EXPECT_EQ(moves.back(), c.plays);
        if (c.plays == kThrow) {
            int held = 0;
            for (int die = 1; die <= 5; ++die) held += t.state.Held[die] ? 1 : 0;
            EXPECT_EQ(held, c.toWin.empty() ? 4 : 2) << (c.toWin.empty() ? "5 5 6 6 held" : "6 6 held");
        }
    }
    // The engine tells no chance of a game of one seat.
    const strategy::Engine engine({}, 1);
    Table alone;
    alone.Throw("55366");
    EXPECT_TRUE(players::ToWinAdviceOf(engine)(alone.state).empty());
}

TEST(ComputerSeat, AGoodSeatSlipsToTheSecondBestAboutOneDecisionInTen) {
    const Advice advice = [](const strategy::Position&) {
        return std::vector<Choice>{Book(Category::Chance, 30), Book(Category::Sixes, 29), Book(Category::Ones, 1)};
    };
    ComputerSeat good(SeatKind::Good, 2024);
    int slips = 0;
    constexpr int kDecisions = 2000;
    for (int i = 0; i < kDecisions; ++i) {
        Table t;
        t.Throw(i % 2 == 0 ? "12345" : "23456");  // a new position each time: a new decision
        const Move move = good.NextMove(t.state, advice);
        ASSERT_EQ(move.kind, Move::Kind::Book);
        ASSERT_NE(move.cell.category, Category::Ones) << "never worse than the second best";
        slips += move.cell.category == Category::Sixes ? 1 : 0;
    }
    // 10 % of 2000 is 200, with a standard deviation of about 13.
    EXPECT_NEAR(slips, 200, 50);
    ComputerSeat expert(SeatKind::Expert, 2024);
    Table t;
    t.Throw("12345");
    EXPECT_EQ(expert.NextMove(t.state, advice), BookMove(Category::Chance));
}

TEST(ComputerSeat, AnEasySeatKeepsTheMostCommonFaceThenBooksTheMostPoints) {
    int asked = 0;
    const Advice scratches = [&](const strategy::Position&) {
        ++asked;
        return std::vector<Choice>{Keep("1", 50), Book(Category::Yahtzee, 40), Book(Category::Chance, 30)};
    };
    struct Case {
        const char* dice;
        std::vector<Move> moves;
    };
    const Case cases[] = {
        {"33552", {Hold(3), Hold(4), kThrow}},     // two 3s and two 5s: the higher face
        {"12346", {Hold(5), kThrow}},              // all different: the highest
        {"44444", {BookMove(Category::Yahtzee)}},  // nothing to throw for: the most points now
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dice);
        Table t;
        ComputerSeat easy(SeatKind::Easy, 1);
        t.Throw(c.dice);
        EXPECT_EQ(PlayUntilThrowOrBook(t, easy, scratches), c.moves);
    }
    EXPECT_EQ(asked, 0) << "the engine is asked only for a scratch";

    // After the third throw: the cell with the most points (ties: the first in Category order).
    const auto thirdThrow = [](Table& t, const std::string& dice) {
        for (int i = 0; i < 3; ++i) t.Throw(dice);
    };
    Table t;
    ComputerSeat easy(SeatKind::Easy, 1);
    thirdThrow(t, "12344");
    EXPECT_EQ(easy.NextMove(t.state, scratches), BookMove(Category::SmallStraight)) << "30 beats 14 and 8";
    t.game.BookCategory(Category::SmallStraight, 1);
    thirdThrow(t, "66655");
    EXPECT_EQ(easy.NextMove(t.state, scratches), BookMove(Category::ThreeOfAKind)) << "28, as Chance";

    // Nothing scores: the scratch that the engine rates best, not the first on the card.
    Table s;
    for (Category c : {Category::Ones, Category::Twos, Category::Threes, Category::Fours, Category::Fives,
                       Category::Sixes, Category::ThreeOfAKind, Category::FourOfAKind, Category::FullHouse,
                       Category::SmallStraight, Category::Chance}) {
        s.Throw("22222");
        s.game.BookCategory(c, 1);
    }
    thirdThrow(s, "11346");
    const Advice engineOrder = [&](const strategy::Position&) {
        ++asked;
        return std::vector<Choice>{Keep("1", 50), Book(Category::Yahtzee, 40), Book(Category::LargeStraight, 30)};
    };
    ComputerSeat scratcher(SeatKind::Easy, 1);
    EXPECT_EQ(scratcher.NextMove(s.state, engineOrder), BookMove(Category::Yahtzee));
    EXPECT_EQ(asked, 1);
}

// --- Whole games ---

struct GameResult {
    std::vector<std::pair<SeatKind, int>> totals;  // per seat
};

// Plays a whole game of computer seats through the game's operations, checking the invariants
// after every step and that the game ends after exactly one booking per cell and seat.
GameResult PlayComputerGame(RuleSet rules, const std::vector<SeatKind>& kinds, std::uint32_t seed, const Advice& advice,
                            const players::ToWinAdvice& toWin = {}) {
    GameState state = FreshState(rules, static_cast<int>(kinds.size()));
    std::vector<ComputerSeat> seats;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        state.Seats[static_cast<int>(i) + 1] = kinds[i];
        seats.emplace_back(kinds[i], seed * 31u + static_cast<std::uint32_t>(i));
    }
    RecordingDisplay display;
    SeededRandom random(seed);
    FixedClock clock;
    Game game(state, display, random, clock);
    game.NewGame();
    int bookings = 0;
    const std::string where = "rules " + std::to_string(static_cast<int>(rules)) + " seed " + std::to_string(seed);
    for (int step = 0; !state.GameOver; ++step) {
        if (step > 20'000) {
            ADD_FAILURE() << where << ": the game does not end";
            return {};
        }
        const int player = state.CurrentPlayer;
        const Move move = seats[static_cast<std::size_t>(player - 1)].NextMove(state, advice, toWin);
        switch (move.kind) {
            case Move::Kind::Throw: {
                const int before = state.ThrowsLeft[player];
                EXPECT_GT(before, 0) << where << ": a throw without throws left";
                game.ThrowDice();
                break;
            }
            case Move::Kind::Hold:
            case Move::Kind::Free:
                EXPECT_TRUE(state.Thrown) << where;
                EXPECT_TRUE(move.die >= 1 && move.die <= state.DiceCount) << where;
                EXPECT_EQ(state.Held[move.die], move.kind == Move::Kind::Free) << where << ": " << Describe(move);
                game.ToggleHold(move.die);
                break;
            case Move::Kind::Book:
                EXPECT_TRUE(game.BookCategory(move.cell.category, move.cell.column)) << where << ": a refused booking";
                ++bookings;
                EXPECT_FALSE(game.CanUndo()) << where << ": a computer's booking can be undone";
                break;
            case Move::Kind::Undo:
                ADD_FAILURE() << where << ": a computer seat undoes";
                return {};
        }
        testing::CheckInvariants(state, where + " step " + std::to_string(step));
        if (::testing::Test::HasFailure()) return {};
    }
    EXPECT_EQ(bookings, CategoriesOnCard(rules) * static_cast<int>(kinds.size())) << where;
    GameResult result;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        const int p = static_cast<int>(i) + 1;
        EXPECT_TRUE(CardComplete(state, p)) << where;
        result.totals.emplace_back(kinds[i], testing::StoredTotal(state, p));
    }
    EXPECT_EQ(display.Count("AskHighScoreName") + display.Count("ShowNoHighScore"), 0)
        << "computers never meet the high-score table";
    return result;
}

struct Tally {
    double sum = 0, sumSquares = 0;
    int n = 0;
    void Add(int total) {
        sum += total;
        sumSquares += static_cast<double>(total) * total;
        ++n;
    }
    double Mean() const { return sum / n; }
    double StandardError() const {
        const double mean = Mean();
        return std::sqrt((sumSquares / n - mean * mean) / (n - 1));
    }
};

// 2 to 6 seats of random strengths per game.
std::vector<SeatKind> MixedSeats(std::mt19937& choose, int maxSeats) {
    const int count = std::uniform_int_distribution<int>(2, maxSeats)(choose);
    std::vector<SeatKind> kinds;
    for (int i = 0; i < count; ++i)
        kinds.push_back(static_cast<SeatKind>(std::uniform_int_distribution<int>(1, 3)(choose)));
    return kinds;
}

// Plays `games` games of 2 to `maxSeats` seats of random strengths and prints each strength's
// mean total with its standard error.
std::map<SeatKind, Tally> PlayMixedGames(const strategy::Engine& engine, RuleSet rules, int games, int maxSeats = 6) {
    std::map<SeatKind, Tally> tallies;
    const Advice advice = players::AdviceOf(engine);
    std::mt19937 choose(static_cast<std::uint32_t>(rules) + 7u);
    for (int g = 0; g < games; ++g) {
        const GameResult result =
            PlayComputerGame(rules, MixedSeats(choose, maxSeats), 1000u + static_cast<std::uint32_t>(g), advice);
        if (::testing::Test::HasFailure()) return tallies;
        for (const auto& [kind, total] : result.totals) tallies[kind].Add(total);
    }
    const char* names[] = {"person", "easy", "good", "expert"};
    for (const auto& [kind, tally] : tallies) {
        std::cout << "rules " << static_cast<int>(rules) << " " << names[static_cast<int>(kind)] << ": mean "
                  << tally.Mean() << " +- " << tally.StandardError() << " over " << tally.n << " cards\n";
    }
    std::cout << "rules " << static_cast<int>(rules) << " start value " << engine.StartValue(rules) << "\n";
    return tallies;
}

// Expert above good above easy, each mean over enough cards that the order is several standard
// errors clear; and the expert scores what the exact table expects.
void ExpectRankedByStrength(RuleSet rules, int games) {
    strategy::Engine engine(testing::SharedTableFolder());  // the build's tables, computed once
    ASSERT_TRUE(engine.Prepare(rules));
    std::map<SeatKind, Tally> tallies = PlayMixedGames(engine, rules, games);
    EXPECT_GT(tallies[SeatKind::Expert].Mean(), tallies[SeatKind::Good].Mean());
    EXPECT_GT(tallies[SeatKind::Good].Mean(), tallies[SeatKind::Easy].Mean());
    EXPECT_NEAR(tallies[SeatKind::Expert].Mean(), engine.StartValue(rules),
                4 * tallies[SeatKind::Expert].StandardError())
        << "the expert plays as well as the table expects";
}

TEST(ComputerGames, AmericanSeatsOfMixedStrengthRankByStrength) { ExpectRankedByStrength(RuleSet::American, 600); }
TEST(ComputerGames, SwedishSeatsOfMixedStrengthRankByStrength) { ExpectRankedByStrength(RuleSet::Swedish, 300); }

// Triple's policy is quick to make and to ask; its 45 cells a card make a game long, so games of
// two or three seats. Its values are estimates, so the expert is only held to the ranking.
TEST(ComputerGames, TripleSeatsOfMixedStrengthRankByStrength) {
    strategy::Engine engine(testing::SharedTableFolder());
    ASSERT_TRUE(engine.Prepare(RuleSet::Triple));
    std::map<SeatKind, Tally> tallies = PlayMixedGames(engine, RuleSet::Triple, 100, 3);
    EXPECT_GT(tallies[SeatKind::Expert].Mean(), tallies[SeatKind::Good].Mean());
    EXPECT_GT(tallies[SeatKind::Good].Mean(), tallies[SeatKind::Easy].Mean());
}

// Master seats against experts finish their games by the rules, Triple's three columns too; they
// play for the chance to win, which costs them some points on average but never a whole game.
TEST(ComputerGames, MasterSeatsFinishGamesAgainstExperts) {
    for (RuleSet rules : {RuleSet::American, RuleSet::Triple}) {
        strategy::Engine engine(testing::SharedTableFolder(), 2);
        ASSERT_TRUE(engine.PrepareChance(rules));
        const std::vector<SeatKind> kinds[] = {{SeatKind::Master, SeatKind::Expert},
                                               {SeatKind::Expert, SeatKind::Master, SeatKind::Good}};
        const std::uint32_t games = rules == RuleSet::Triple ? 2 : 6;
        for (std::uint32_t seed = 1; seed <= games; ++seed) {
            const GameResult result = PlayComputerGame(rules, kinds[seed % 2], seed, players::AdviceOf(engine),
                                                       players::ToWinAdviceOf(engine));
            if (::testing::Test::HasFailure()) return;
            EXPECT_EQ(result.totals.size(), kinds[seed % 2].size());
        }
    }
}

// Kismet and Maxi tables take too long for a test: easy seats, whose only question to the
// engine is which cell to scratch, play with a stand-in that ranks the free cells in card order.
TEST(ComputerGames, EasySeatsFinishKismetAndMaxiGames) {
    const Advice cardOrder = [](const strategy::Position& position) {
        std::vector<Choice> books;
        for (int c = 0; c < kCategoryCount; ++c)
            if (position.free[0][static_cast<std::size_t>(c)]) books.push_back(Book(static_cast<Category>(c), 0));
        return books;
    };
    std::mt19937 choose(5);
    for (RuleSet rules : {RuleSet::Kismet, RuleSet::Maxi}) {
        for (int g = 0; g < 40; ++g) {
            const int count = std::uniform_int_distribution<int>(2, 6)(choose);
            PlayComputerGame(rules, std::vector<SeatKind>(static_cast<std::size_t>(count), SeatKind::Easy),
                             static_cast<std::uint32_t>(g), cardOrder);
            if (HasFailure()) return;
        }
    }
}

// Every move of every strength, handed to a game session as the window will hand it, acts, and
// the session's observer hears exactly those moves. The stand-in advice keeps the most common face
// while throws are left, then books the free cells in card order.
TEST(ComputerGames, EveryMoveOfEveryStrengthActsThroughTheSession) {
    const Advice standIn = [](const strategy::Position& position) {
        std::vector<Choice> choices;
        if (position.throwsLeft > 0) {
            std::size_t face = 6;
            for (std::size_t f = 1; f <= 6; ++f)
                if (position.dice[f] > position.dice[face]) face = f;
            Choice keep;
            keep.keep[face] = position.dice[face];
            choices.push_back(keep);
        }
        const int columns = InfoOf(position.rules).columns;
        for (int column = 1; column <= columns; ++column)
            for (int c = 0; c < kCategoryCount; ++c)
                if (OnCard(position.rules, static_cast<Category>(c)) &&
                    position.free[static_cast<std::size_t>(column - 1)][static_cast<std::size_t>(c)])
                    choices.push_back(Book(static_cast<Category>(c), 0, column));
        return choices;
    };
    struct Heard : GameObserver {
        void MoveApplied(const Move& move, int, const GameState&) override { moves.push_back(move); }
        void GameStarted(const GameState&) override {}
        std::vector<Move> moves;
    };
    for (int r = 0; r < kRuleSetCount; ++r) {
        const auto rules = static_cast<RuleSet>(r);
        SCOPED_TRACE(InfoOf(rules).menuItem);
        GameState start = FreshState(rules, 3);
        const SeatKind kinds[] = {SeatKind::Easy, SeatKind::Good, SeatKind::Expert};
        std::vector<ComputerSeat> seats;
        for (int p = 1; p <= 3; ++p) {
            start.Seats[p] = kinds[p - 1];
            seats.emplace_back(kinds[p - 1], static_cast<std::uint32_t>(r * 10 + p));
        }
        RecordingDisplay display;
        GameSession session(display, std::make_unique<SeededRandom>(static_cast<std::uint32_t>(r)),
                            std::make_unique<FixedClock>(), start);
        Heard heard;
        session.AddObserver(heard);
        session.NewGame();
        std::vector<Move> made;
        for (int step = 0; !session.State().GameOver; ++step) {
            ASSERT_LT(step, 20'000) << "the game does not end";
            const GameState& state = session.State();
            const Move move = seats[static_cast<std::size_t>(state.CurrentPlayer - 1)].NextMove(state, standIn);
            ASSERT_TRUE(session.Apply(move)) << "step " << step << ": " << Describe(move);
            made.push_back(move);
        }
        EXPECT_EQ(heard.moves, made);
    }
}

}  // namespace
}  // namespace velkaro
