// The quick estimate: plain choices on new cards of every rule set, values that agree with the
// exact table where a card has one section left and never exceed it elsewhere, the shape of the
// engine's advice, and whole games played by it.

#include "strategy/quick_estimate.h"

#include <gtest/gtest.h>

#include <map>

#include "strategy/names.h"
#include "strategy/simulation.h"
#include "strategy_fixtures.h"

namespace velkaro::strategy {
namespace {

using testing::AmericanEngine;
using testing::Dice;
using testing::FreeOnly;
using testing::NewCard;

// One estimate per rule set for the whole test program.
const QuickEstimate& EstimateOf(RuleSet rules) {
    static std::map<RuleSet, QuickEstimate> made;
    auto found = made.find(rules);
    if (found == made.end()) found = made.emplace(rules, *QuickEstimate::Make(rules, 2)).first;
    return found->second;
}

std::string Describe(const Choice& c) {
    if (c.kind == Choice::Kind::Book)
        return "book " + std::string(CategoryName(c.cell.category)) + "@" + std::to_string(c.cell.column);
    std::string text = "keep";
    for (int face = 1; face <= 6; ++face)
        for (int k = 0; k < c.keep[static_cast<std::size_t>(face)]; ++k) text += " " + std::to_string(face);
    return text;
}

struct Plain {
    RuleSet rules;
    int throwsLeft;
    const char* dice;
    const char* best;
    int points;  // of the booking, when the best choice is one
};

// On a new card. (Five sixes go to Sixes under American and Triple, as the engine books them: the
// upper bonus steps beyond 63 are worth more than the Yahtzee.)
const Plain kPlain[] = {
    {RuleSet::American, 2, "33333", "book Yahtzee@1", 50},
    {RuleSet::American, 0, "23456", "book LargeStraight@1", 40},
    {RuleSet::American, 2, "66636", "keep 6 6 6 6", 0},
    {RuleSet::Swedish, 2, "55555", "book Yahtzee@1", 50},
    {RuleSet::Swedish, 0, "12345", "book SmallStraight@1", 15},
    {RuleSet::Kismet, 1, "44444", "book Yahtzee@1", 70},
    {RuleSet::Maxi, 2, "666666", "book Yahtzee@1", 100},
    {RuleSet::Maxi, 0, "123456", "book FullStraight@1", 50},
    {RuleSet::Maxi, 2, "222225", "keep 2 2 2 2 2", 0},
    {RuleSet::Triple, 2, "22222", "book Yahtzee@3", 150},
};

TEST(QuickEstimate, MakesThePlainChoiceOnANewCard) {
    for (const Plain& c : kPlain) {
        SCOPED_TRACE(std::string(RuleSetName(c.rules)) + " " + c.dice + ", throws left " +
                     std::to_string(c.throwsLeft));
        Position p = NewCard(c.rules);
        p.throwsLeft = c.throwsLeft;
        p.dice = Dice(c.dice);
        const std::vector<Choice> choices = EstimateOf(c.rules).Advise(p);
        ASSERT_FALSE(choices.empty());
        EXPECT_EQ(Describe(choices.front()), c.best);
        if (choices.front().kind == Choice::Kind::Book) {
            EXPECT_EQ(choices.front().points, c.points);
        }
    }
}

// Every keep of a sub-multiset of the dice while throws are left, every free cell once, best
// first, the points booked added; nothing before the first throw.
TEST(QuickEstimate, ListsEveryChoiceAsTheEngineDoes) {
    const Engine& engine = AmericanEngine();
    const QuickEstimate& estimate = EstimateOf(RuleSet::American);
    Position p = NewCard(RuleSet::American);
    p.free[0][static_cast<std::size_t>(Category::Fours)] = false;
    p.upperSum[0] = 12;
    p.pointsBooked = 12;
    for (int throwsLeft : {0, 1, 2}) {
        SCOPED_TRACE(throwsLeft);
        p.throwsLeft = throwsLeft;
        p.dice = Dice("22356");
        const std::vector<Choice> mine = estimate.Advise(p);
        const std::vector<Choice> exact = engine.Advise(p);
        ASSERT_EQ(mine.size(), exact.size());
        std::vector<std::string> a, b;
        for (std::size_t i = 0; i < mine.size(); ++i) {
            if (i > 0) {
                EXPECT_GE(mine[i - 1].value, mine[i].value - 1e-9);
            }
            a.push_back(Describe(mine[i]));
            b.push_back(Describe(exact[i]));
            if (mine[i].kind == Choice::Kind::Book) {
                const auto same = std::find_if(exact.begin(), exact.end(), [&](const Choice& e) {
                    return e.kind == Choice::Kind::Book && e.cell == mine[i].cell;
                });
                ASSERT_NE(same, exact.end());
                EXPECT_EQ(mine[i].points, same->points) << a.back();
            }
        }
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        EXPECT_EQ(a, b);
        Position more = p;
        more.pointsBooked += 100;
        EXPECT_NEAR(estimate.Advise(more).front().value, mine.front().value + 100, 1e-9);
    }
    p.throwsLeft = 3;
    EXPECT_TRUE(estimate.Advise(p).empty());
}

// With the cells of one section only left (the upper and the of-a-kind cells, or the others)
// the estimate is the exact play; elsewhere its values are those of some play, so never above
// the best play's.
TEST(QuickEstimate, IsExactOnOneSectionAndAtMostTheBestPlayElsewhere) {
    const Engine& engine = AmericanEngine();
    const QuickEstimate& estimate = EstimateOf(RuleSet::American);
    const double tolerance = 0.01;  // the exact table is kept to within 0.004
    struct Case {
        const char* what;
        std::vector<Category> free;
        int upperSum;
        int throwsLeft;
        const char* dice;
        bool exact;
    };
    using C = Category;
    const Case cases[] = {
        {"other cells", {C::FullHouse, C::SmallStraight, C::Yahtzee, C::Chance}, 63, 2, "33456", true},
        {"other cells, no bonus", {C::LargeStraight, C::Yahtzee}, 40, 1, "55552", true},
        {"of-a-kind cells", {C::ThreeOfAKind, C::FourOfAKind}, 40, 2, "55523", true},
        {"upper and of-a-kind cells near the bonus", {C::Fives, C::Sixes, C::FourOfAKind}, 45, 2, "55661", true},
        {"upper cells past a step", {C::Ones, C::Twos, C::Threes}, 71, 1, "11223", true},
        {"upper cells, the last one", {C::Threes}, 54, 0, "33312", true},
        {"both sections", {C::Sixes, C::FullHouse, C::Chance}, 45, 2, "66623", false},
        {"both sections, many cells",
         {C::Ones, C::Twos, C::Fours, C::ThreeOfAKind, C::Yahtzee, C::Chance},
         33,
         1,
         "44412",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Position p = FreeOnly(RuleSet::American, c.free);
        p.upperSum[0] = c.upperSum;
        p.throwsLeft = c.throwsLeft;
        p.dice = Dice(c.dice);
        ASSERT_EQ(Validate(p), "");
        const std::vector<Choice> exact = engine.Advise(p);
        for (const Choice& choice : estimate.Advise(p)) {
            const auto same = std::find_if(exact.begin(), exact.end(),
                                           [&](const Choice& e) { return Describe(e) == Describe(choice); });
            ASSERT_NE(same, exact.end()) << Describe(choice);
            if (c.exact) {
                EXPECT_NEAR(choice.value, same->value, tolerance) << Describe(choice);
            } else {
                EXPECT_LE(choice.value, same->value + tolerance) << Describe(choice);
            }
        }
        if (c.exact) {
            EXPECT_EQ(Describe(estimate.Advise(p).front()), Describe(exact.front()));
        }
    }
    EXPECT_LE(estimate.StartValue(), engine.StartValue(RuleSet::American));
    EXPECT_GT(estimate.StartValue(), 0.8 * engine.StartValue(RuleSet::American));
}

TEST(QuickEstimate, IsNotMadeWhenStopped) {
    std::stop_source stop;
    stop.request_stop();
    EXPECT_FALSE(QuickEstimate::Make(RuleSet::Maxi, 2, stop.get_token()).has_value());
}

// Whole cards played by the estimate through the game's operations (a booking off the card or a
// keep of dice not showing aborts the game). The bounds are far from the means (American 245,
// Swedish 244, Kismet 336, Maxi 459, Triple 2022 over thousands of games, at most a few standard
// errors of these 300 games away) and from what a plain rule scores.
TEST(QuickEstimate, WholeGamesScoreAPlausibleMean) {
    struct Case {
        RuleSet rules;
        double low;
        double high;
    };
    const Case cases[] = {
        {RuleSet::American, 225, 265}, {RuleSet::Swedish, 225, 265},  {RuleSet::Kismet, 310, 360},
        {RuleSet::Maxi, 425, 495},     {RuleSet::Triple, 1900, 2140},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(RuleSetName(c.rules)));
        const QuickEstimate& estimate = EstimateOf(c.rules);
        const SampleMean s = PlayCards(
            c.rules, [&](const Position& p) { return estimate.Advise(p).front(); }, 300, 1, 2);
        EXPECT_GT(s.mean, c.low) << "+- " << s.standardError;
        EXPECT_LT(s.mean, c.high) << "+- " << s.standardError;
    }
}

}  // namespace
}  // namespace velkaro::strategy
