#pragma once
// A quick estimate of the engine's advice, for a computer that must move before the table of
// its rule set is ready. Made in a fraction of a second from small exact solves (see the method
// note in quick_estimate.cpp); its answers have the shape of Engine::Advise.

#include <optional>
#include <stop_token>
#include <vector>

#include "strategy/solver.h"
#include "strategy/strategy.h"

namespace velkaro::strategy {

class QuickEstimate {
public:
    // The estimate of `rules` on `threads` workers (0: all cores). Empty when `stop` was
    // requested before it was made.
    static std::optional<QuickEstimate> Make(RuleSet rules, int threads = 2, std::stop_token stop = {});

    RuleSet Rules() const { return rules_; }

    // Every legal choice of `position`, best first, as Engine::Advise lists them (each keep of a
    // sub-multiset of the dice while throws are left, then every free cell; empty before the
    // first throw), valued by the estimate: an expected final total that play by this advice
    // at least reaches, pointsBooked included.
    // Preconditions: Validate(position) is empty and position.rules is Rules() (else it aborts).
    std::vector<Choice> Advise(const Position& position) const;

    // The estimate's value of a new card.
    double StartValue() const;

private:
    // One of the two parts of one column, solved as a card of its own.
    struct Section {
        int column = 1;
        Solution solution;
    };
    struct Term;
    struct Turn;

    QuickEstimate(RuleSet rules, std::vector<Section> sections);
    Turn TurnOf(const Position& position) const;

    RuleSet rules_;
    std::vector<Section> sections_;
};

}  // namespace velkaro::strategy
