#pragma once
// The dice of one turn as multisets: every multiset of 0..n faces ("keeps"), ordered by size
// and then by counts, with the links that add or remove one die. The multisets of exactly n
// faces are the rolls; they come last.

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "strategy/strategy.h"

namespace velkaro::strategy {

// Calls `visit` with every sub-multiset of `dice` (all of them first, then fewer of face 1, ...,
// none last): the keeps a throw allows.
void ForEachKeep(const DiceCounts& dice, const std::function<void(const DiceCounts& keep)>& visit);

class DiceSpace {
public:
    // n = 5 or 6 (aborts otherwise).
    static const DiceSpace& Of(int n);

    int Dice() const { return n_; }
    int KeepCount() const { return static_cast<int>(counts_.size()); }
    int FirstRoll() const { return firstRoll_; }

    const DiceCounts& Counts(int keep) const { return counts_[static_cast<std::size_t>(keep)]; }
    int Size(int keep) const { return size_[static_cast<std::size_t>(keep)]; }
    // The keep with one more die showing `face`, or -1 when `keep` already has n dice.
    int Up(int keep, int face) const { return up_[static_cast<std::size_t>(keep)][static_cast<std::size_t>(face)]; }
    // The keep with one die of `face` less, or -1 when `keep` has none.
    int Down(int keep, int face) const { return down_[static_cast<std::size_t>(keep)][static_cast<std::size_t>(face)]; }
    // Probability of the roll (keep index >= FirstRoll) when all n dice are thrown.
    double RollProbability(int roll) const { return probability_[static_cast<std::size_t>(roll - firstRoll_)]; }
    // Index of a multiset of at most n dice; -1 when the counts are negative or too many.
    int IndexOf(const DiceCounts& counts) const;

private:
    explicit DiceSpace(int n);

    int n_;
    int firstRoll_ = 0;
    std::vector<DiceCounts> counts_;
    std::vector<int> size_;
    std::vector<std::array<int, 7>> up_;
    std::vector<std::array<int, 7>> down_;
    std::vector<double> probability_;
    std::vector<int> byCode_;  // counts packed three bits per face -> index
};

}  // namespace velkaro::strategy
