// Method.
//
// The quick estimate splits each column of the card into two sections and solves each exactly
// as a card of its own: V_s(free cells of s, upper sum). The first section holds the upper
// cells, with the upper sum and the bonus, and the of-a-kind cells, which the dice kept for an
// upper cell serve too; the second holds the other cells. Playing the sections one after the
// other, each with its own exact policy, scores the sum of the section values on average from
// any position, so that sum is a value estimate that some play reaches. The advice looks one
// turn ahead exactly over it, as the Triple policy does over its columns: every keep and every
// booking of this turn is valued as the points of the booking, plus the bonus it earns, plus
// the sum of the section values after it. By the policy improvement argument this plays at
// least as well as section by section, and better, since each turn picks its section after
// seeing the dice. (With the of-a-kind cells among the lower ones, the simpler split, Kismet,
// Maxi and Triple score 5, 12 and 26 points less on average, Swedish and American about 1 more.)
//
// Sizes (free masks of a section x its upper sums): the first section has up to 2^9 masks and
// the upper sums up to the highest bonus threshold, the second 2^(cells - 9) masks at most and
// no sum: Maxi's are the largest, 51,200 and 2,048 states, against the full table's 60
// million. Nothing is rounded, but the values are of the estimate, not of the best play: they
// are at most the exact values, and the advice may differ from the engine's.

#include "strategy/quick_estimate.h"

#include <algorithm>

#include "game/checked_array.h"
#include "strategy/column_table.h"

namespace velkaro::strategy {
namespace {

bool IsUpper(Category category) { return category <= Category::Sixes; }

bool InFirstSection(Category category) {
    return IsUpper(category) || category == Category::ThreeOfAKind || category == Category::FourOfAKind ||
           category == Category::FiveOfAKind;
}

}  // namespace

// One free cell of a turn: what booking it adds besides the value before the turn. A lower
// cell adds its points and the change of its section's value; an upper cell, per count of its
// face, the points, the bonus and that change.
struct QuickEstimate::Term {
    std::size_t section = 0;
    int cell = 0;
    int face = 0;
    std::array<double, kMaxDice + 1> gain{};
};

struct QuickEstimate::Turn {
    double base = 0;  // the sum of the section values before the turn
    std::vector<Term> terms;
    TurnValues values;  // relative to base
};

std::optional<QuickEstimate> QuickEstimate::Make(RuleSet rules, int threads, std::stop_token stop) {
    VELKARO_CHECK(IsValidRuleSet(static_cast<int>(rules)), "a quick estimate of a known rule set");
    std::vector<Section> sections;
    for (int column = 1; column <= InfoOf(rules).columns; ++column) {
        std::vector<Category> first;
        std::vector<Category> second;
        for (int c = 0; c < kCategoryCount; ++c) {
            const auto category = static_cast<Category>(c);
            if (OnCard(rules, category)) (InFirstSection(category) ? first : second).push_back(category);
        }
        for (const std::vector<Category>* cells : {&first, &second}) {
            CardModel card = MakeCard(rules, column, *cells);
            if (card.upperCells == 0) {
                // No upper cell, so no upper sum to follow: one state per free mask.
                card.cap = 0;
                card.bonus.resize(1);
            }
            std::optional<Solution> solution = Solve(card, threads, {}, stop);
            if (!solution) return std::nullopt;
            sections.push_back({column, std::move(*solution)});
        }
    }
    return QuickEstimate(rules, std::move(sections));
}

QuickEstimate::QuickEstimate(RuleSet rules, std::vector<Section> sections)
    : rules_(rules), sections_(std::move(sections)) {}

QuickEstimate::Turn QuickEstimate::TurnOf(const Position& p) const {
    Turn turn;
    const int dice = InfoOf(rules_).diceCount;
    const DiceSpace& ds = DiceSpace::Of(dice);
    for (std::size_t s = 0; s < sections_.size(); ++s) {
        const Solution& solution = sections_[s].solution;
        const CardModel& card = solution.card;
        const int column = sections_[s].column;
        std::uint32_t mask = 0;
        for (int i = 0; i < card.Cells(); ++i)
            if (p.free[static_cast<std::size_t>(column - 1)]
                      [static_cast<std::size_t>(card.categories[static_cast<std::size_t>(i)])])
                mask |= std::uint32_t{1} << i;
        const int u = std::min(card.cap, p.upperSum[static_cast<std::size_t>(column - 1)]);
        const double value = solution.Value(mask, u);
        turn.base += value;
        for (int i = 0; i < card.Cells(); ++i) {
            if (!(mask >> i & 1)) continue;
            const std::uint32_t after = mask & ~(std::uint32_t{1} << i);
            Term term{s, i, card.face[static_cast<std::size_t>(i)], {}};
            if (term.face == 0) {
                term.gain[0] = solution.Value(after, u) - value;
            } else {
                for (int k = 0; k <= dice; ++k) {
                    // The points of an upper cell follow the count of its face: those of a roll
                    // with k of them.
                    DiceCounts roll{};
                    roll[static_cast<std::size_t>(term.face)] = k;
                    roll[static_cast<std::size_t>(term.face == 1 ? 2 : 1)] += dice - k;
                    const int points = card.Points(ds.IndexOf(roll), i);
                    const int upperAfter = std::min(card.cap, u + points);
                    term.gain[static_cast<std::size_t>(k)] = points + card.bonus[static_cast<std::size_t>(upperAfter)] -
                                                             card.bonus[static_cast<std::size_t>(u)] +
                                                             solution.Value(after, upperAfter) - value;
                }
            }
            turn.terms.push_back(term);
        }
    }
    std::vector<double> book(static_cast<std::size_t>(ds.KeepCount()), -1e300);
    for (int r = ds.FirstRoll(); r < ds.KeepCount(); ++r) {
        double& best = book[static_cast<std::size_t>(r)];
        for (const Term& term : turn.terms) {
            const CardModel& card = sections_[term.section].solution.card;
            const double gain =
                term.face != 0 ? term.gain[static_cast<std::size_t>(ds.Counts(r)[static_cast<std::size_t>(term.face)])]
                               : card.Points(r, term.cell) + term.gain[0];
            best = std::max(best, gain);
        }
    }
    turn.values = EvaluateTurnFromBook(dice, std::move(book));
    return turn;
}

std::vector<Choice> QuickEstimate::Advise(const Position& p) const {
    const std::string problem = Validate(p);
    VELKARO_CHECK(problem.empty(), "Advise needs a valid position (Validate)");
    VELKARO_CHECK(p.rules == rules_, "a position of the estimate's rule set");
    if (p.throwsLeft >= 3) return {};
    const Turn turn = TurnOf(p);
    const DiceSpace& ds = DiceSpace::Of(InfoOf(rules_).diceCount);
    std::vector<Choice> choices;
    if (p.throwsLeft > 0) {
        const std::vector<double>& keep = p.throwsLeft >= 2 ? turn.values.keep2 : turn.values.keep1;
        DiceCounts k{};
        auto recurse = [&](auto&& self, int face) -> void {
            if (face > 6) {
                Choice c;
                c.keep = k;
                c.value = p.pointsBooked + (turn.base + keep[static_cast<std::size_t>(ds.IndexOf(k))]);
                choices.push_back(c);
                return;
            }
            for (int n = p.dice[static_cast<std::size_t>(face)]; n >= 0; --n) {
                k[static_cast<std::size_t>(face)] = n;
                self(self, face + 1);
            }
        };
        recurse(recurse, 1);
    }
    const int roll = ds.IndexOf(p.dice);
    for (const Term& term : turn.terms) {
        const Section& section = sections_[term.section];
        const CardModel& card = section.solution.card;
        Choice c;
        c.kind = Choice::Kind::Book;
        c.cell = {card.categories[static_cast<std::size_t>(term.cell)], section.column};
        c.points = card.Points(roll, term.cell);
        const double gain = term.face != 0
                                ? term.gain[static_cast<std::size_t>(p.dice[static_cast<std::size_t>(term.face)])]
                                : c.points + term.gain[0];
        c.value = p.pointsBooked + (turn.base + gain);
        choices.push_back(c);
    }
    SortChoices(choices);
    return choices;
}

double QuickEstimate::StartValue() const {
    Position p;
    p.rules = rules_;
    for (const Section& section : sections_)
        for (Category category : section.solution.card.categories)
            p.free[static_cast<std::size_t>(section.column - 1)][static_cast<std::size_t>(category)] = true;
    const Turn turn = TurnOf(p);
    return turn.base + turn.values.start;
}

}  // namespace velkaro::strategy
