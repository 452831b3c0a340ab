#pragma once
// What a player's choices gave away against the best play, and the luck of the dice: the one
// definition behind both the coach's table at the end of a game and the records' figure (and so
// the statistics, the review and the CSV).
//
// A decision is what a player does with the dice of a throw: the dice held for the next throw,
// or the cell booked. It gives away what the best choice of that throw is worth more than the
// choice made, both as the table values them (Engine::Advise: the expected final total under the
// best play afterwards), never less than 0. What a player gave away in a game is the sum over
// every one of their decisions, the keeps as well as the bookings, whoever made them and on
// whatever advice (a computer that played by the quick estimate before the table was ready
// included): the table values each decision afterwards.
//
// The luck of the dice is the rest of the difference between the final total and the expectation
// of a new card: Luck = total - StartValue + given away. With an exact table it is the sum over
// the throws of what each throw's dice were worth against what was expected of them. Under Triple
// the table's values are estimates, and so are both figures.

#include <functional>
#include <optional>
#include <vector>

#include "game/rules.h"
#include "strategy/strategy.h"

namespace velkaro::strategy {

// What the decisions are valued by: the engine's tables, or a stand-in with the shape of
// Engine::Advise for one rule set (the quick estimate, where a test cannot wait for a table).
class Valuation {
public:
    using Advice = std::function<std::vector<Choice>(const Position& position)>;

    // The engine's tables, for the rule sets it has Ready. `engine` must outlive the valuation.
    // Not explicit: wherever a valuation is asked for, an engine is the one the program gives.
    Valuation(const Engine& engine);
    // `advise` for `rules` alone; it must answer as Engine::Advise does, best first.
    Valuation(RuleSet rules, Advice advise);

    // Whether positions of `rules` can be valued now.
    bool Ready(RuleSet rules) const;
    // Every legal choice of `position`, best first. Preconditions: Validate(position) is empty
    // and Ready(position.rules).
    std::vector<Choice> Advise(const Position& position) const;

private:
    const Engine* engine_ = nullptr;
    RuleSet rules_ = RuleSet::American;
    Advice advise_;
};

// The choice of `advice` that `chosen` made: the keep of the same dice, or the booking of the
// same cell (the other fields of `chosen` are not looked at). Null when `advice` does not offer
// it. The result points into `advice`.
const Choice* FindChoice(const std::vector<Choice>& advice, const Choice& chosen);

// What `chosen` gives away among `advice`, the choices of its position best first: the best
// value minus the value of the choice made, at least 0. Empty when `advice` does not offer it.
std::optional<double> GivenAway(const std::vector<Choice>& advice, const Choice& chosen);

// What `chosen`, made in `position` after a throw, gives away. Empty when the position is not
// valid or not after a throw, when `valuation` is not Ready for its rule set, or when the
// choice is not one of the position's.
std::optional<double> GivenAway(const Valuation& valuation, const Position& position, const Choice& chosen);

// The luck of the dice of a finished card: its total minus the expectation of a new card
// (Engine::StartValue), plus what its decisions gave away.
double Luck(double total, double startValue, double givenAway);

}  // namespace velkaro::strategy
