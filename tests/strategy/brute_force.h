#pragma once
// An independent model of one card for the tests: dice in throw order, holds as sets of dice
// positions, every ordered outcome of the thrown dice (6^k of them, equally likely), points
// from CategoryPoints of the dice as thrown, bonus from BonusFor of the uncapped upper sum.
// Results are memoised by the sorted dice, which only saves time.

#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

#include "game/category_values.h"
#include "game/game_state.h"
#include "game/rules.h"

namespace velkaro::strategy::testing {

class BruteForce {
public:
    using Dice = std::array<int, 6>;  // faces in throw order; only the first n count

    BruteForce(RuleSet rules, std::vector<Category> cells)
        : rules_(rules), cells_(std::move(cells)), n_(InfoOf(rules).diceCount) {}

    int DiceCount() const { return n_; }

    // Expected points still to come from a turn start.
    double Start(std::uint32_t free, int upper) {
        if (free == 0) return 0;
        const auto key = std::make_pair(free, upper);
        if (auto it = starts_.find(key); it != starts_.end()) return it->second;
        double sum = 0;
        const int outcomes = Power6(n_);
        for (int o = 0; o < outcomes; ++o) sum += Roll(free, upper, 2, Outcome(Dice{}, 0, o));
        return starts_[key] = sum / outcomes;
    }

    // The best value with `throws` throws left and `dice` showing.
    double Roll(std::uint32_t free, int upper, int throws, const Dice& dice) {
        return Roll(Memo(free, upper, throws), free, upper, throws, dice);
    }

    // Holding the dice of the bit set `hold` and throwing the others once.
    double Keep(std::uint32_t free, int upper, int throws, const Dice& dice, int hold) {
        std::vector<double>& next = Memo(free, upper, throws - 1);
        int thrown = 0;
        for (int i = 0; i < n_; ++i) thrown += (hold >> i & 1) ? 0 : 1;
        Dice d = dice;
        double sum = 0;
        // Every ordered outcome of the thrown dice, die by die; `code` follows the dice.
        auto visit = [&](auto&& self, int die, int code) -> void {
            if (die == n_) {
                const double known = next[static_cast<std::size_t>(code)];
                sum += std::isnan(known) ? Roll(next, free, upper, throws - 1, d) : known;
                return;
            }
            if (hold >> die & 1) return self(self, die + 1, code + Weight(d[static_cast<std::size_t>(die)]));
            for (int face = 1; face <= 6; ++face) {
                d[static_cast<std::size_t>(die)] = face;
                self(self, die + 1, code + Weight(face));
            }
        };
        visit(visit, 0, 0);
        return sum / Power6(thrown);
    }

    // Booking cell i (its points, bonus and the rest of the card).
    double Book(std::uint32_t free, int upper, const Dice& dice, int i) {
        const Category category = cells_[static_cast<std::size_t>(i)];
        const int points = Points(dice, category);
        const bool isUpper = category <= Category::Sixes;
        const int after = upper + (isUpper ? points : 0);
        const int bonus = BonusFor(rules_, 1, after) - BonusFor(rules_, 1, upper);
        return points + bonus + Start(free & ~(std::uint32_t{1} << i), after);
    }

    int Points(const Dice& dice, Category category) const {
        GameState state;
        state.ActiveRules = rules_;
        state.DiceCount = n_;
        for (int i = 0; i < n_; ++i) state.Dice[i + 1] = dice[static_cast<std::size_t>(i)];
        return CategoryPoints(state, category, 1);
    }

private:
    double Roll(std::vector<double>& memo, std::uint32_t free, int upper, int throws, const Dice& dice) {
        double& known = memo[static_cast<std::size_t>(SortedCode(dice))];
        if (!std::isnan(known)) return known;
        double best = -1e300;
        if (throws == 0) {
            for (std::size_t i = 0; i < cells_.size(); ++i)
                if (free >> i & 1) best = std::max(best, Book(free, upper, dice, static_cast<int>(i)));
        } else {
            for (int hold = 0; hold < (1 << n_); ++hold) best = std::max(best, Keep(free, upper, throws, dice, hold));
        }
        return known = best;
    }

    static int Power6(int k) {
        int p = 1;
        while (k-- > 0) p *= 6;
        return p;
    }
    // The dice with the unheld ones replaced by the digits of `o` in base 6.
    Dice Outcome(Dice dice, int hold, int o) const {
        for (int i = 0; i < n_; ++i) {
            if (hold >> i & 1) continue;
            dice[static_cast<std::size_t>(i)] = o % 6 + 1;
            o /= 6;
        }
        return dice;
    }
    // SortedCode is the sum of the weights of the dice.
    static int Weight(int face) {
        int w = 1;
        for (int f = face; f < 6; ++f) w *= 7;
        return w;
    }
    int SortedCode(const Dice& dice) const {
        std::array<int, 7> counts{};
        for (int i = 0; i < n_; ++i) ++counts[static_cast<std::size_t>(dice[static_cast<std::size_t>(i)])];
        int code = 0;
        for (int f = 1; f <= 6; ++f) code = code * 7 + counts[static_cast<std::size_t>(f)];
        return code;
    }
    std::vector<double>& Memo(std::uint32_t free, int upper, int throws) {
        auto& memo = rolls_[std::make_tuple(free, upper, throws)];
        if (memo.empty()) memo.assign(117649, std::nan(""));
        return memo;
    }

    RuleSet rules_;
    std::vector<Category> cells_;
    int n_;
    std::map<std::pair<std::uint32_t, int>, double> starts_;
    std::map<std::tuple<std::uint32_t, int, int>, std::vector<double>> rolls_;
};

}  // namespace velkaro::strategy::testing
