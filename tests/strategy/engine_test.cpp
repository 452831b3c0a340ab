// The engine's answers: obvious positions per rule set, the contract of Advise and Expected,
// positions taken from a game, invalid positions, preparing from several threads or stopped.

#include <gtest/gtest.h>

#include <random>
#include <thread>

#include "game/category_values.h"
#include "game/game.h"
#include "strategy/names.h"
#include "strategy/simulation.h"
#include "strategy/triple_policy.h"
#include "strategy_fixtures.h"

namespace velkaro::strategy {
namespace {

using testing::AmericanEngine;
using testing::Dice;
using testing::FreeOnly;
using testing::NewCard;
using testing::SmallTable;

// Puts positions to the strategy engine and checks the choices and values it gives back, from
// single cards with a plain answer up to whole simulated games. Choices come either from a
// ColumnTable built for a few cells, which Sorted then puts in order, or from Engine::Advise and
// the Triple policy, whose lists are read as they come; Describe turns a choice into text that can
// be compared. Other tests read a position out of a running game, feed Validate with broken ones,
// and call Prepare with stop tokens and from two threads. The simulations tie it together: playing
// the best choice must on average score what the tables promise.
std::string Describe(const Choice& c) {
    if (c.kind == Choice::Kind::Book)
        return "book " + std::string(CategoryName(c.cell.category)) + "@" + std::to_string(c.cell.column);
    std::string text = "keep";
    for (int face = 1; face <= 6; ++face)
        for (int k = 0; k < c.keep[static_cast<std::size_t>(face)]; ++k) text += " " + std::to_string(face);
    return text;
}

// The list is taken by value, so the caller's choices stay as they were and a temporary can be
// passed straight in, as the table tests do before reading front().
std::vector<Choice> Sorted(std::vector<Choice> choices) {
    SortChoices(choices);
    return choices;
}

// best is written in the form Describe produces, with kept faces rising, so a keep from 66636
// reads "keep 6 6 6 6" whatever the order of the throw.
struct Obvious {
    RuleSet rules;
    std::vector<Category> cells;
    int throwsLeft;
    const char* dice;
    const char* best;
};

// With only these cells free the right choice is plain.
const Obvious kObvious[] = {
    {RuleSet::American, {Category::Yahtzee}, 2, "66636", "keep 6 6 6 6"},
    {RuleSet::American, {Category::LargeStraight, Category::Chance}, 2, "34526", "book LargeStraight@1"},
    {RuleSet::American, {Category::SmallStraight}, 1, "12346", "book SmallStraight@1"},
    {RuleSet::American, {Category::Fives}, 2, "55512", "keep 5 5 5"},
    {RuleSet::Swedish, {Category::Yahtzee}, 1, "55155", "keep 5 5 5 5"},
    {RuleSet::Swedish, {Category::OnePair, Category::Chance}, 0, "66123", "book OnePair@1"},
    {RuleSet::Kismet, {Category::Flush}, 2, "16613", "keep 1 1 6 6"},
    {RuleSet::Kismet, {Category::Yahtzee, Category::Chance}, 2, "44444", "book Yahtzee@1"},
    {RuleSet::Maxi, {Category::FullStraight}, 1, "123455", "keep 1 2 3 4 5"},
    {RuleSet::Maxi, {Category::Yahtzee}, 2, "666126", "keep 6 6 6 6"},
};

// A small card leaves little to weigh. 34526 already is the run 2 to 6, so another throw could
// only lose it and booking wins although two throws are left. In 16613 under Kismet the ones and
// sixes are kept together, because they count as one colour for a Flush.
TEST(ObviousPositions, TheBestChoiceIsThePlainOne) {
    for (const Obvious& o : kObvious) {
        SCOPED_TRACE(std::string(RuleSetName(o.rules)) + " " + o.dice);
        const ColumnTable table = SmallTable(o.rules, o.cells);
        // FullMask marks all cells of this small card as free, and the upper sum starts at 0.
        const auto choices = Sorted(table.Choices(table.Card().FullMask(), 0, o.throwsLeft, Dice(o.dice)));
        // front() on an empty list is undefined, so the test has to stop here if no choice came
        // back.
        ASSERT_FALSE(choices.empty());
        EXPECT_EQ(Describe(choices.front()), o.best);
    }
}

TEST(ObviousPositions, TripleBooksAYahtzeeInTheThirdColumn) {
    std::vector<ColumnTable> columns;
    for (int m = 1; m <= kTripleColumns; ++m)
        columns.push_back(SmallTable(RuleSet::Triple, {Category::Yahtzee, Category::Chance}, m));
    const auto policy = MakeTriplePolicy(std::move(columns));
    Position p = FreeOnly(RuleSet::Triple, {Category::Yahtzee, Category::Chance}, 1);
    // FreeOnly was asked for column 1 alone. The other two columns need the same free cells, or
    // there would be no choice of column to test.
    p.free[1] = p.free[0];
    p.free[2] = p.free[0];
    p.throwsLeft = 2;
    p.dice = Dice("66666");
    const auto choices = policy->Advise(p);
    ASSERT_FALSE(choices.empty());
    EXPECT_EQ(Describe(choices.front()), "book Yahtzee@3");
    // A Yahtzee of 50 counts three times in the third column: 3 x 50 = 150.
    EXPECT_EQ(choices.front().points, 150);
    // With the dice on the table, the worth of the position is that of its best choice, so Advise
    // and Expected have to agree.
    EXPECT_NEAR(choices.front().value, policy->Expected(p), 1e-9);
}

TEST(Advise, ListsEveryChoiceBestFirstWithThePointsBooked) {
    const Engine& engine = AmericanEngine();
    Position p = NewCard(RuleSet::American);
    p.throwsLeft = 1;
    p.dice = Dice("22356");
    const auto choices = engine.Advise(p);
    // 3 x 2 x 2 x 2 keeps of 2 2 3 5 6, then the 13 cells.
    EXPECT_EQ(choices.size(), 24u + 13u);
    // The small margin lets choices of practically equal value stand in either order.
    for (std::size_t i = 1; i < choices.size(); ++i) EXPECT_GE(choices[i - 1].value, choices[i].value - 1e-9);
    EXPECT_NEAR(choices.front().value, engine.Expected(p), 1e-9);

    // Points already booked are a constant added to each outcome. They must raise the values by
    // exactly 100 and leave the order alone.
    p.pointsBooked = 100;
    const auto shifted = engine.Advise(p);
    ASSERT_EQ(shifted.size(), choices.size());
    for (std::size_t i = 0; i < choices.size(); ++i) {
        EXPECT_EQ(Describe(shifted[i]), Describe(choices[i]));
        EXPECT_NEAR(shifted[i].value, choices[i].value + 100, 1e-9);
    }
    const auto again = engine.Advise(p);
    for (std::size_t i = 0; i < again.size(); ++i)
        EXPECT_EQ(Describe(again[i]), Describe(shifted[i])) << "the same order every time";

    // Three throws left means that the turn has not begun: there are no dice to keep or book, so
    // the list is empty, while Expected still has an answer for such a position.
    p.throwsLeft = 3;
    EXPECT_TRUE(engine.Advise(p).empty());
    EXPECT_NEAR(engine.Expected(NewCard(RuleSet::American)), engine.StartValue(RuleSet::American), 0.01);
}

TEST(Advise, BookingPointsAreTheGamesAndTheBonusCounts) {
    const Engine& engine = AmericanEngine();
    // Everything booked but Sixes; 45 in the upper section: three sixes reach 63 and the bonus.
    Position p = FreeOnly(RuleSet::American, {Category::Sixes});
    // The three sixes bring the upper sum from 45 to 45 + 18 = 63, just enough for the bonus of
    // 35.
    p.upperSum[0] = 45;
    p.pointsBooked = 200;
    p.throwsLeft = 0;
    p.dice = Dice("66612");
    const auto choices = engine.Advise(p);
    // With no throw left there are no keeps, and one free cell leaves one booking.
    ASSERT_EQ(choices.size(), 1u);
    EXPECT_EQ(choices[0].points, 18);
    // The points field holds what the cell itself scores, 18; the bonus shows up only in the
    // value, 200 + 18 + 35 = 253.
    EXPECT_NEAR(choices[0].value, 200 + 18 + 35, 1e-9);
}

// A game played through the game's operations, and its position as the engine reads it.
class ScriptedDice final : public RandomSource {
public:
    explicit ScriptedDice(std::string faces) : faces_(std::move(faces)) {}
    // Seeding does nothing, so starting a game cannot disturb the script.
    void Seed(std::uint32_t) override {}
    // at() throws once the script has run out, so a game that throws more dice than planned fails
    // the test instead of reading past the string.
    int Face() override { return faces_.at(next_++) - '0'; }

private:
    std::string faces_;
    std::size_t next_ = 0;
};

// A constant time and date keep the game's behaviour the same from one run to the next.
class FixedClock final : public Clock {
public:
    std::int32_t MillisecondOfDayUtc() override { return 0; }
    std::string DateStamp() override { return "01-Jan-00"; }
};

TEST(PositionOf, ReadsTheCurrentPlayersCardAndTurn) {
    struct Case {
        RuleSet rules;
        const char* faces;  // two turns: five dice booked, then a throw
        Category first;
        int column;
    };
    for (const Case& c : {Case{RuleSet::Swedish, "6665512345", Category::Sixes, 1},
                          Case{RuleSet::Triple, "6665512345", Category::Sixes, 2}}) {
        GameState state;
        state.SoundOn = false;
        QuietDisplay display;
        ScriptedDice dice(c.faces);
        FixedClock clock;
        // The game works on this state object, so PositionOf(state) sees the result of an
        // operation as soon as it returns.
        Game game(state, display, dice, clock);
        game.SetRules(c.rules);
        game.NewGame();
        // Read before any throw: a new turn shows three throws left and must already be a valid
        // position.
        Position p = PositionOf(state);
        EXPECT_EQ(p.throwsLeft, 3);
        EXPECT_EQ(p.pointsBooked, 0);
        EXPECT_EQ(Validate(p), "");
        game.ThrowDice();
        // The first throw takes 66655 from the script, and booking it ends the turn. If it were
        // refused, the later checks would describe the wrong turn, so the test stops.
        ASSERT_TRUE(game.BookCategory(c.first, c.column));
        game.ThrowDice();
        p = PositionOf(state);
        EXPECT_EQ(Validate(p), "");
        EXPECT_EQ(p.rules, c.rules);
        EXPECT_EQ(p.throwsLeft, 2);
        EXPECT_EQ(p.dice, Dice("12345"));
        // BookCategory takes columns from 1, the position's arrays start at 0.
        const auto col = static_cast<std::size_t>(c.column - 1);
        // Upper sums are kept after multiplying: three sixes are 18 in column 1 and 36 in column
        // 2, the same amount that the points show.
        EXPECT_EQ(p.upperSum[col], 18 * c.column);
        EXPECT_EQ(p.pointsBooked, 18 * c.column);
        EXPECT_FALSE(p.free[col][static_cast<std::size_t>(Category::Sixes)]);
        EXPECT_TRUE(p.free[col][static_cast<std::size_t>(Category::Fives)]);
        EXPECT_FALSE(p.free[0][static_cast<std::size_t>(Category::ThreePairs)]) << "not on the card";
    }
}

TEST(Validate, NamesWhatIsWrong) {
    struct Case {
        const char* what;
        Position position;
        const char* says;
    };
    // The position comes in by value, so a row changes its own copy and the shared american card
    // remains valid for the next.
    auto with = [](Position p, auto change) {
        change(p);
        return p;
    };
    const Position american = NewCard(RuleSet::American);
    const Case cases[] = {
        {"a cell off the card",
         with(american, [](Position& p) { p.free[0][static_cast<int>(Category::Flush)] = true; }),
         "Flush is not on the american card"},
        {"a second column outside Triple", with(american, [](Position& p) { p.free[1][0] = true; }), "not on"},
        {"no free cell", Position{}, "no free cell"},
        {"an upper sum with every upper cell free", with(american, [](Position& p) { p.upperSum[0] = 3; }),
         "upper sum 3"},
        {"an upper sum the booked cells cannot make",
         with(FreeOnly(RuleSet::American, {Category::Chance}), [](Position& p) { p.upperSum[0] = 106; }),
         "upper sum 106"},
        {"a Triple column sum off its multiples",
         with(NewCard(RuleSet::Triple),
              [](Position& p) {
                  // Booking an upper cell first makes a sum above 0 possible. Points in column 2
                  // count double, so its sum is even and 3 is out of reach.
                  p.free[1][0] = false;
                  p.upperSum[1] = 3;
              }),
         "column 2"},
        {"a huge upper sum", with(american, [](Position& p) { p.upperSum[0] = 999999999; }), "upper sum 999999999"},
        {"throws left", with(american, [](Position& p) { p.throwsLeft = 4; }), "throws left"},
        {"huge counts",
         with(american,
              [](Position& p) {
                  p.throwsLeft = 1;
                  // Two counts of 2000000000 add up to more than a 32-bit int can hold, so the
                  // message has to come from looking at a single count and not from a total.
                  p.dice[1] = p.dice[2] = 2000000000;
              }),
         "2000000000 dice of face 1"},
        {"too few dice", with(american, [](Position& p) { p.throwsLeft = 2, p.dice = Dice("1234"); }), "4 dice"},
        {"a negative count",
         with(american, [](Position& p) { p.throwsLeft = 2, p.dice = Dice("123456"), p.dice[1] = -1; }), "negative"},
    };
    for (const Case& c : cases)
        EXPECT_NE(Validate(c.position).find(c.says), std::string::npos) << c.what << ": " << Validate(c.position);
    // The highest sum that five dice can make is 5 x (1+2+3+4+5+6) = 105. It must pass, just as
    // 106 must fail in the table above.
    EXPECT_EQ(Validate(with(FreeOnly(RuleSet::American, {Category::Chance}), [](Position& p) { p.upperSum[0] = 105; })),
              "");
    EXPECT_EQ(Validate(with(american, [](Position& p) { p.throwsLeft = 0, p.dice = Dice("11111"); })), "");
}

TEST(Prepare, StoppedBeforehandKeepsNothingAndTwoCallersShareOneTable) {
    Engine engine({}, 2);
    std::stop_source stopped;
    stopped.request_stop();
    // The stop was requested before the call, so Prepare returns false and leaves no table. The
    // same engine is used again below, which shows that a stopped attempt does not block a later
    // one.
    EXPECT_FALSE(engine.Prepare(RuleSet::American, {}, stopped.get_token()));
    EXPECT_FALSE(engine.Ready(RuleSet::American));

    std::atomic<int> finished{0};
    // Two separate variables, each written by one thread and read after both have ended, need no
    // lock.
    bool first = false, second = false;
    {
        // jthread joins in its destructor, so the closing brace of this block waits for both
        // callers. Reading the results inside the block would race with them.
        std::jthread a([&] { first = engine.Prepare(RuleSet::American), ++finished; });
        std::jthread b([&] { second = engine.Prepare(RuleSet::American), ++finished; });
    }
    EXPECT_TRUE(first);
    EXPECT_TRUE(second);
    EXPECT_TRUE(engine.Ready(RuleSet::American));
    EXPECT_FALSE(engine.Ready(RuleSet::Maxi));
    EXPECT_NEAR(engine.StartValue(RuleSet::American), engine.Expected(NewCard(RuleSet::American)), 0.01);
}

TEST(Prepare, AStopDuringTheComputationEndsItPromptly) {
    Engine engine({}, 2);
    std::stop_source stop;
    double seen = 0;
    const bool done = engine.Prepare(
        RuleSet::Kismet,
        [&](double fraction) {
            seen = fraction;
            // The stop is requested from inside the first progress report, when the computation is
            // certain to be under way.
            stop.request_stop();
        },
        stop.get_token());
    EXPECT_FALSE(done);
    // Later reports would overwrite seen, so a small value shows that the work ended soon after
    // the request rather than running on.
    EXPECT_LT(seen, 0.1);
    EXPECT_FALSE(engine.Ready(RuleSet::Kismet));
}

// Games through the game's own operations with the engine's best choice: the mean agrees with
// the start value.
TEST(SimulatedGames, TheAmericanMeanAgreesWithTheStartValue) {
    const Engine& engine = AmericanEngine();
    const SampleMean s = PlayCards(
        RuleSet::American, [&](const Position& p) { return engine.Advise(p).front(); }, 600, 1, 2);
    // A sample mean strays from the true value by chance; three standard errors leave room for
    // that and still catch a policy that plays worse than the table says.
    EXPECT_NEAR(s.mean, engine.StartValue(RuleSet::American), 3 * s.standardError)
        << "mean " << s.mean << " +- " << s.standardError;
}

// Small cards of the other exact rule sets, played out here: dice from a seeded generator,
// points from CategoryPoints, the bonus from BonusFor.
TEST(SimulatedGames, SmallCardMeansAgreeWithTheirValues) {
    struct Case {
        RuleSet rules;
        std::vector<Category> cells;
        int games;
    };
    const Case cases[] = {
        {RuleSet::Swedish, {Category::Fives, Category::Sixes, Category::TwoPairs, Category::Yahtzee}, 3000},
        {RuleSet::Kismet, {Category::Fours, Category::Flush, Category::ColorHouse}, 3000},
        {RuleSet::Maxi, {Category::Sixes, Category::Villa, Category::Yahtzee}, 1500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(RuleSetName(c.rules)));
        const ColumnTable table = SmallTable(c.rules, c.cells);
        const CardModel& card = table.Card();
        // The fixed seed gives a case the same random numbers on each run, so a result can be
        // repeated.
        std::mt19937_64 random(7);
        std::uniform_int_distribution<int> face(1, 6);
        double sum = 0, squares = 0;
        for (int g = 0; g < c.games; ++g) {
            // One bit stands for one cell of the small card, and the game is over when none is
            // left.
            std::uint32_t free = card.FullMask();
            int upper = 0, total = 0;
            while (free != 0) {
                DiceCounts dice{};
                for (int d = 0; d < card.dice; ++d) ++dice[static_cast<std::size_t>(face(random))];
                // The loop needs no end condition: with no throw left the table offers bookings
                // only, so the break below is reached at the latest then.
                for (int throwsLeft = 2;; --throwsLeft) {
                    const Choice best = Sorted(table.Choices(free, upper, throwsLeft, dice)).front();
                    if (best.kind == Choice::Kind::Book) {
                        // The points are worked out by the game's own rules from a rebuilt state,
                        // so an error in the table's scoring would show up as a difference in the
                        // means. Dice are filled from index 1.
                        GameState state;
                        state.ActiveRules = c.rules;
                        state.DiceCount = card.dice;
                        int die = 1;
                        for (int f = 1; f <= 6; ++f)
                            for (int k = 0; k < dice[static_cast<std::size_t>(f)]; ++k) state.Dice[die++] = f;
                        const int points = CategoryPoints(state, best.cell.category, 1);
                        total += points;
                        // This relies on the upper categories coming first in the enumeration,
                        // with Sixes the last of them.
                        if (best.cell.category <= Category::Sixes) {
                            // Only the change in the bonus is added. Over a game the changes sum
                            // to the bonus of the final upper sum, so it cannot be counted twice.
                            total += BonusFor(c.rules, 1, upper + points) - BonusFor(c.rules, 1, upper);
                            upper += points;
                        }
                        // Bits follow the position of a cell on this card and not its category
                        // number, so the index has to be looked up before the bit is cleared.
                        for (int i = 0; i < card.Cells(); ++i)
                            if (card.categories[static_cast<std::size_t>(i)] == best.cell.category) free &= ~(1u << i);
                        break;
                    }
                    dice = best.keep;
                    // The kept dice are filled up with fresh ones: keeping two of five brings
                    // three new faces, and an empty keep throws all of them.
                    int kept = 0;
                    for (int f = 1; f <= 6; ++f) kept += dice[static_cast<std::size_t>(f)];
                    for (int d = kept; d < card.dice; ++d) ++dice[static_cast<std::size_t>(face(random))];
                }
            }
            sum += total;
            squares += static_cast<double>(total) * total;
        }
        const double mean = sum / c.games;
        // The mean of the squares less the square of the mean is the variance over n. Dividing by
        // n - 1 gives the squared standard error of the mean, with the correction for a sample
        // included.
        const double error = std::sqrt((squares / c.games - mean * mean) / (c.games - 1));
        // Three throws left and no dice describe the moment before the first throw, where the
        // simulated games begin as well.
        EXPECT_NEAR(mean, table.Expected(card.FullMask(), 0, 3, {}), 3 * error) << "mean " << mean << " +- " << error;
    }
}

}  // namespace
}  // namespace velkaro::strategy
