/*
 * Values a decision by finding it in a best-first list of choices and subtracting its value from
 * the front one; the list comes from an engine or a supplied function.
 */
#include "strategy/given_away.h"

#include <algorithm>

namespace velkaro::strategy {

Valuation::Valuation(const Engine& engine) : engine_(&engine) {}

// engine_ stays null here, which is what sends Ready and Advise to the supplied function.
Valuation::Valuation(RuleSet rules, Advice advise) : rules_(rules), advise_(std::move(advise)) {}

bool Valuation::Ready(RuleSet rules) const {
    if (engine_ != nullptr) return engine_->Ready(rules);
    return rules == rules_ && advise_ != nullptr;
}

std::vector<Choice> Valuation::Advise(const Position& position) const {
    if (engine_ != nullptr) return engine_->Advise(position);
    return advise_(position);
}

const Choice* FindChoice(const std::vector<Choice>& advice, const Choice& chosen) {
    const auto match = std::find_if(advice.begin(), advice.end(), [&chosen](const Choice& c) {
        if (c.kind != chosen.kind) return false;
        return c.kind == Choice::Kind::Keep ? c.keep == chosen.keep : c.cell == chosen.cell;
    });
    return match == advice.end() ? nullptr : &*match;
}

std::optional<double> GivenAway(const std::vector<Choice>& advice, const Choice& chosen) {
    const Choice* match = FindChoice(advice, chosen);
    if (match == nullptr) return std::nullopt;
    // A match means the list is not empty, so front() is valid. Values 250 and 247.5 give 2.5.
    return std::max(0.0, advice.front().value - match->value);
}

std::optional<double> GivenAway(const Valuation& valuation, const Position& position, const Choice& chosen) {
    // These checks establish Advise's preconditions before it is called.
    if (position.throwsLeft >= kThrowsPerTurn || !Validate(position).empty() || !valuation.Ready(position.rules))
        return std::nullopt;
    // The temporary list outlives the inner call, and only a number leaves it.
    return GivenAway(valuation.Advise(position), chosen);
}

// A total of 260 from a start of 245 with 10 given away is luck of 25.
double Luck(double total, double startValue, double givenAway) { return total - startValue + givenAway; }

}  // namespace velkaro::strategy
