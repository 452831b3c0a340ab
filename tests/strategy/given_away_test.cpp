// What a choice gives away: against the best choice of its throw, as the table values both, and
// nothing to say where the choice is not one of the position's or the table is not there.

#include "strategy/given_away.h"

#include <gtest/gtest.h>

#include "strategy_fixtures.h"

namespace velkaro::strategy {
namespace {

using testing::AmericanEngine;
using testing::Dice;
using testing::NewCard;

// The last two fields stay zero, so a lookup with such a choice has to match on kind and dice or
// cell, not on points or value.
Choice Keep(const std::string& faces) { return {Choice::Kind::Keep, Dice(faces), {}, 0, 0}; }
Choice Book(Category category) { return {Choice::Kind::Book, {}, {category, 1}, 0, 0}; }

TEST(GivenAwayTest, WhatTheBestChoiceOfTheThrowIsWorthMore) {
    const Engine& engine = AmericanEngine();
    Position thrown = NewCard(RuleSet::American);
    thrown.throwsLeft = 2;
    thrown.dice = Dice("66612");
    const std::vector<Choice> advice = engine.Advise(thrown);
    // Dereferences the lookup unchecked, so pass only choices that are in the advice.
    const auto value = [&](const Choice& chosen) { return FindChoice(advice, chosen)->value; };
    const double best = advice.front().value;

    Position booked = thrown;
    booked.free[0][static_cast<std::size_t>(Category::Chance)] = false;
    // The dice stay set, so only the throw count differs from the valid position.
    Position before = thrown;
    before.throwsLeft = 3;
    const Engine unprepared({});
    // The callback could still value the American position, so an empty answer here has to come
    // from the rule set differing.
    const Valuation otherRules(RuleSet::Swedish, [&](const Position& p) { return engine.Advise(p); });

    const struct {
        const char* name;
        Valuation valuation;
        Position position;
        Choice chosen;
        // Empty means no answer is expected, while 0.0 is an answer: nothing given away.
        std::optional<double> given;
    } cases[] = {
        {"the best keep", engine, thrown, Keep("666"), 0.0},
        {"another keep", engine, thrown, Keep("6"), best - value(Keep("6"))},
        {"keeping every die", engine, thrown, Keep("66612"), best - value(Keep("66612"))},
        {"a booking", engine, thrown, Book(Category::Chance), best - value(Book(Category::Chance))},
        {"dice that are not showing", engine, thrown, Keep("5"), std::nullopt},
        {"a cell already booked", engine, booked, Book(Category::Chance), std::nullopt},
        {"before the turn's first throw", engine, before, Book(Category::Chance), std::nullopt},
        {"a table not prepared", unprepared, thrown, Keep("666"), std::nullopt},
        {"a stand-in for another rule set", otherRules, thrown, Keep("666"), std::nullopt},
    };
    // Compares addresses: the lookup points into the advice, and the 0.0 row holds only if this
    // keep comes first.
    ASSERT_EQ(FindChoice(advice, Keep("666")), &advice.front()) << "three sixes are kept on the first throw";
    for (const auto& c : cases) {
        const std::optional<double> given = GivenAway(c.valuation, c.position, c.chosen);
        // Stops on a mismatch, so the expected value is read below only where there is one.
        ASSERT_EQ(given.has_value(), c.given.has_value()) << c.name;
        if (given) {
            EXPECT_NEAR(*given, *c.given, 1e-12) << c.name;
            // The tolerance above would let a tiny negative through; this does not.
            EXPECT_GE(*given, 0.0) << c.name;
        }
    }
    // A bound not derived from the advice, unlike the rows: 6+6+6+1+2 = 21.
    EXPECT_GT(*GivenAway(engine, thrown, Book(Category::Chance)), 1.0) << "a Chance of 21 on the first throw";
}

}  // namespace
}  // namespace velkaro::strategy
