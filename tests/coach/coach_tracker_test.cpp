// The coach's record of a game, through the game's own operations and the American table.

#include "window/coach_tracker.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "game/game_session.h"
#include "tests/game/fakes.h"

namespace velkaro {
namespace {

using testing::FixedClock;
using testing::FreshState;
using testing::RecordingDisplay;
using testing::ScriptedRandom;

// The game's operations as moves of a session that the tracker observes, as it observes the main
// window's.
class SessionGame {
public:
    // Keeps a reference, not a copy, so the session must outlive this object. The fixture ensures
    // that by declaring its SessionGame after its session.
    explicit SessionGame(GameSession& session) : session_(session) {}
    void NewGame() { session_.NewGame(); }
    void SetRules(RuleSet rules) { session_.SetRules(rules); }
    void ThrowDice() { session_.Apply(Move::Throw()); }
    // A toggle is no move of its own: the die's present state decides between Free and Hold, so
    // two calls for the same die cancel out. Dice are numbered from 1.
    void ToggleHold(int die) { session_.Apply(session_.State().Held[die] ? Move::Free(die) : Move::Hold(die)); }
    bool BookCategory(Category category, int column) { return session_.Apply(Move::Book(category, column)); }
    void UndoLastBooking() { session_.Apply(Move::Undo()); }

private:
    GameSession& session_;
};

// One engine serves every test of this program, since both statics are set up on the first call.
// The check on the stored result runs at each call, so a failed preparation is reported in every
// test that asks for the table, not just in the first.
const strategy::Engine& AmericanTable() {
    static strategy::Engine engine{std::filesystem::path()};
    static const bool prepared = engine.Prepare(RuleSet::American);
    EXPECT_TRUE(prepared);
    return engine;
}

// Looks at the category and ignores the column, which is enough for the American card with its
// single column. A missing booking is recorded as a failure and yields 0, so the caller runs on.
double BookValue(const std::vector<strategy::Choice>& choices, Category category) {
    for (const auto& choice : choices)
        if (choice.kind == strategy::Choice::Kind::Book && choice.cell.category == category) return choice.value;
    ADD_FAILURE() << "no booking of category " << static_cast<int>(category);
    return 0;
}

// The whole count array has to match, so an all-zero keep finds the choice to throw every die
// again.
double KeepValue(const std::vector<strategy::Choice>& choices, const strategy::DiceCounts& keep) {
    for (const auto& choice : choices)
        if (choice.kind == strategy::Choice::Kind::Keep && choice.keep == keep) return choice.value;
    ADD_FAILURE() << "no such keep";
    return 0;
}

// The declaration order of the members matters: tracker_ and display_ come before session_, so
// they exist before the session is built and are destroyed after it. state_ and game_ refer to
// session_ and therefore follow it.
class CoachTrackerTest : public ::testing::Test {
protected:
    explicit CoachTrackerTest(int players = 1)
        : session_(display_, std::make_unique<ScriptedRandom>(), std::make_unique<FixedClock>(),
                   FreshState(RuleSet::American, players)) {
        session_.AddObserver(tracker_);
    }
    // The faces go into the session's random source before the throw that uses them. The cast
    // holds because the constructor gives the session a ScriptedRandom. Held dice need no face:
    // with two dice held, "123" fills the other three.
    void Throw(const std::string& faces) {
        static_cast<ScriptedRandom&>(session_.Random()).Push(faces);
        game_.ThrowDice();
    }

    CoachTracker tracker_;
    RecordingDisplay display_;
    GameSession session_;
    // A writable reference to the session's own state, through which a test can change the number
    // of players without a move.
    GameState& state_ = session_.Setup();
    SessionGame game_{session_};
};

TEST_F(CoachTrackerTest, ABookingCostsWhatTheBestChoiceOfItsThrowWasWorthMore) {
    const strategy::Engine& engine = AmericanTable();
    game_.NewGame();
    Throw("66612");
    // Taken before the hold below, so that comparing its dice with the recorded ones shows that
    // holding a die left the position alone.
    const strategy::Position thrown = strategy::PositionOf(state_);
    game_.ToggleHold(1);  // holds change the dice held, not the position
    const std::vector<strategy::Choice> choices = engine.Advise(thrown);
    ASSERT_TRUE(game_.BookCategory(Category::Chance, 1));

    ASSERT_EQ(tracker_.Bookings().size(), 1u);
    const CoachTracker::Booking& booking = tracker_.Bookings().front();
    EXPECT_EQ(booking.player, 1);
    EXPECT_EQ(booking.cell, (strategy::Cell{Category::Chance, 1}));
    EXPECT_EQ(booking.points, 21);
    ASSERT_TRUE(booking.before);
    EXPECT_EQ(booking.before->throwsLeft, 2);
    EXPECT_EQ(booking.before->dice, thrown.dice);
    // The choices come best first, so the front one is the yardstick. Chance scores 6+6+6+1+2 = 21
    // here, with two throws still to come.
    const double cost = choices.front().value - BookValue(choices, Category::Chance);
    EXPECT_GT(cost, 1.0) << "a Chance of 21 on the first throw is a poor choice";
    EXPECT_NEAR(*tracker_.CostOfBooking(0, engine), cost, 1e-9);

    // The best booking of a last throw costs nothing. The two throws before it kept nothing of
    // the straight: each a keep, and what it gave away counts too.
    Throw("12345");
    const std::vector<strategy::Choice> first = engine.Advise(strategy::PositionOf(state_));
    Throw("12345");
    const std::vector<strategy::Choice> second = engine.Advise(strategy::PositionOf(state_));
    Throw("12346");
    ASSERT_EQ(tracker_.Keeps().size(), 2u);
    EXPECT_EQ(tracker_.Keeps()[1].before.throwsLeft, 1);
    // Nothing is held in this turn, so each further throw is a keep of no dice. Its cost is the
    // best value of the throw before it less the value of keeping nothing, and the two costs add
    // up.
    const double keeps = first.front().value - KeepValue(first, {}) + second.front().value - KeepValue(second, {});
    EXPECT_GT(keeps, 1.0) << "throwing a straight away is a poor choice";
    const std::vector<strategy::Choice> last = engine.Advise(strategy::PositionOf(state_));
    // With no throws left the best choice must be a booking; otherwise the cell read below would
    // mean nothing.
    ASSERT_EQ(last.front().kind, strategy::Choice::Kind::Book);
    ASSERT_TRUE(game_.BookCategory(last.front().cell.category, 1));
    ASSERT_EQ(tracker_.Bookings().size(), 2u);
    EXPECT_EQ(*tracker_.CostOfBooking(1, engine), 0.0);
    // The player's sum takes in both kinds of decision: the Chance booking of the first turn and
    // the two keeps of the second. The last booking adds 0.
    EXPECT_NEAR(tracker_.GivenAway(1, engine), cost + keeps, 1e-9);
    EXPECT_TRUE(tracker_.Complete());

    // Undo takes the last booking, and its cost, back out; the first stays.
    game_.UndoLastBooking();
    ASSERT_EQ(tracker_.Bookings().size(), 1u);
    EXPECT_EQ(tracker_.Bookings().front().cell.category, Category::Chance);
    // Booked again after the undo, from the same throw, it counts once.
    ASSERT_TRUE(game_.BookCategory(Category::Yahtzee, 1));
    ASSERT_EQ(tracker_.Bookings().size(), 2u);
    // Yahtzee on 12346 scores 0, while the booking it replaces was the best one, so this cost must
    // be above zero.
    EXPECT_GT(*tracker_.CostOfBooking(1, engine), 0.0);

    const int generation = tracker_.Generation();
    game_.NewGame();
    EXPECT_TRUE(tracker_.Bookings().empty());
    EXPECT_GT(tracker_.Generation(), generation);
}

// Both changes run in one fixture, so the second round begins under the Swedish rules that the
// first one left behind.
TEST_F(CoachTrackerTest, ARuleSwitchOrAnotherNumberOfPlayersStartsTheRecordAgain) {
    for (const char* change : {"rules", "players"}) {
        game_.NewGame();
        Throw("11111");
        ASSERT_TRUE(game_.BookCategory(Category::Yahtzee, 1));
        ASSERT_EQ(tracker_.Bookings().size(), 1u) << change;
        // The conversion to std::string compares the characters; two plain char pointers would be
        // compared by address.
        if (change == std::string("rules")) {
            game_.SetRules(RuleSet::Swedish);
        } else {
            state_.PlayerCount = 2;
        }
        game_.NewGame();
        EXPECT_TRUE(tracker_.Bookings().empty()) << change;
        EXPECT_TRUE(tracker_.Complete()) << change;
    }
}

// A keep is recorded when the next throw is made, from the dice held at that moment, so a turn's
// first throw adds none.
TEST_F(CoachTrackerTest, KeepsCountOnlyForThrowsSeenOfTheGameBeingPlayed) {
    // A game left before its first booking takes its keeps with it.
    game_.NewGame();
    Throw("66612");
    game_.ToggleHold(1);
    Throw("5");
    ASSERT_EQ(tracker_.Keeps().size(), 1u);
    // Counts are indexed by face, with index 0 unused: a single 6 was held, so only the last entry
    // is 1.
    EXPECT_EQ(tracker_.Keeps()[0].keep, (strategy::DiceCounts{0, 0, 0, 0, 0, 0, 1}));
    game_.NewGame();
    EXPECT_TRUE(tracker_.Keeps().empty());
    Throw("66612");
    EXPECT_TRUE(tracker_.Keeps().empty());
    EXPECT_TRUE(tracker_.Complete());

    // Taking the game's first booking back leaves the turn's keep, and its throw for the next
    // booking.
    game_.ToggleHold(1);
    game_.ToggleHold(2);
    // Both held sixes stay and the other dice become 1, 2 and 3. The second throw thus leaves 6 6
    // 1 2 3 and one throw.
    Throw("123");
    ASSERT_TRUE(game_.BookCategory(Category::Sixes, 1));
    game_.UndoLastBooking();
    EXPECT_TRUE(tracker_.Bookings().empty());
    ASSERT_EQ(tracker_.Keeps().size(), 1u);
    ASSERT_TRUE(game_.BookCategory(Category::Chance, 1));
    ASSERT_EQ(tracker_.Bookings().size(), 1u);
    ASSERT_TRUE(tracker_.Bookings()[0].before);
    EXPECT_EQ(tracker_.Bookings()[0].before->throwsLeft, 1);
    EXPECT_TRUE(tracker_.Complete());

    // A tracker that first sees a turn after its second throw has not seen the keep before it.
    CoachTracker late;
    session_.AddObserver(late);
    Throw("66612");
    // A local tracker has to leave the session before it is destroyed, because session_ belongs to
    // the fixture and lives longer.
    session_.RemoveObserver(late);
    EXPECT_TRUE(late.Keeps().empty());
    EXPECT_FALSE(late.Complete());
}

class TwoPlayerTrackerTest : public CoachTrackerTest {
protected:
    TwoPlayerTrackerTest() : CoachTrackerTest(2) {}
};

TEST_F(TwoPlayerTrackerTest, EachBookingBelongsToThePlayerWhoseThrowItWas) {
    game_.NewGame();
    Throw("66612");
    ASSERT_TRUE(game_.BookCategory(Category::Chance, 1));
    Throw("22222");
    ASSERT_TRUE(game_.BookCategory(Category::Yahtzee, 1));
    ASSERT_EQ(tracker_.Bookings().size(), 2u);
    EXPECT_EQ(tracker_.Bookings()[0].player, 1);
    EXPECT_EQ(tracker_.Bookings()[1].player, 2);
    // Five twos, counted at index 2: the throw recorded is player 2's, not the 66612 that came
    // before it.
    EXPECT_EQ(tracker_.Bookings()[1].before->dice, (strategy::DiceCounts{0, 0, 5, 0, 0, 0, 0}));

    game_.UndoLastBooking();  // player 2's turn again
    ASSERT_EQ(tracker_.Bookings().size(), 1u);
    EXPECT_EQ(tracker_.Bookings()[0].player, 1);
    // The undo brings back player 2's throw of 22222, which holds no three, so this booking scores
    // 0.
    ASSERT_TRUE(game_.BookCategory(Category::Threes, 1));
    EXPECT_EQ(tracker_.Bookings().back().player, 2);
    EXPECT_EQ(tracker_.Bookings().back().points, 0);
}

TEST(DiceToToggleTest, FewestTogglesKeepingHeldDiceWherePossible) {
    // In the third row die 1 is a held six and stays, die 4 shows the 1 and is released, and dice
    // 2 and 3 are added, which gives {2, 3, 4}. In the fourth, three sixes are held and two
    // wanted, so die 1 goes. The vectors are compared in order, so the toggles must come in rising
    // die number.
    const struct {
        const char* name;
        const char* dice;
        const char* held;  // '1' for a held die
        strategy::DiceCounts keep;
        std::vector<int> toggles;
    } cases[] = {
        {"hold from nothing", "66612", "00000", {0, 0, 0, 0, 0, 0, 3}, {1, 2, 3}},
        {"a held die of the keep stays held", "66612", "00100", {0, 0, 0, 0, 0, 0, 3}, {1, 2}},
        {"a held die outside the keep is released", "66612", "10010", {0, 0, 0, 0, 0, 0, 3}, {2, 3, 4}},
        {"too many of a face held: the surplus goes", "66612", "11100", {0, 0, 0, 0, 0, 0, 2}, {1}},
        {"already as kept", "66612", "11100", {0, 0, 0, 0, 0, 0, 3}, {}},
        {"keep nothing", "66612", "10001", {}, {1, 5}},
        {"keep everything", "12345", "00000", {0, 1, 1, 1, 1, 1, 0}, {1, 2, 3, 4, 5}},
        {"more than showing cannot be kept", "66612", "00000", {0, 0, 0, 0, 0, 0, 4}, {}},
    };
    // The strings count from 0 and the dice from 1, hence the i - 1. The fixture is not needed, as
    // the function takes just a state and a keep.
    for (const auto& c : cases) {
        GameState state = FreshState(RuleSet::American);
        for (int i = 1; i <= 5; ++i) {
            state.Dice[i] = c.dice[i - 1] - '0';
            state.Held[i] = c.held[i - 1] == '1';
        }
        EXPECT_EQ(DiceToToggle(state, c.keep), c.toggles) << c.name << ": dice " << c.dice << ", held " << c.held;
    }
}

}  // namespace
}  // namespace velkaro
