/*
 * Numbers the multisets of up to five or six dice and links each to those with one die more or
 * less. The constructor lists them by size, records each index under a packed code, and then uses
 * IndexOf on that finished list to fill the links and compute the roll probabilities. Of hands out
 * the two shared spaces, while ForEachKeep walks the parts of a throw without using any index.
 */
#include "strategy/dice_space.h"

#include "game/checked_array.h"

namespace velkaro::strategy {
namespace {

// Three bits per face are enough because a count is at most 6. Three 3s, a 5 and a 6 give 3 x 512
// + 8 + 1 = 1545.
int Code(const DiceCounts& counts) {
    int code = 0;
    for (int face = 1; face <= 6; ++face) code = code * 8 + counts[static_cast<std::size_t>(face)];
    return code;
}

constexpr int kCodes = 1 << 18;

}  // namespace

const DiceSpace& DiceSpace::Of(int n) {
    VELKARO_CHECK(n == 5 || n == 6, "dice spaces exist for five and six dice");
    // Both spaces are built on the first valid call, whichever size is asked for; the language
    // makes this initialization thread-safe.
    static const DiceSpace five(5);
    static const DiceSpace six(6);
    return n == 5 ? five : six;
}

DiceSpace::DiceSpace(int n) : n_(n), byCode_(kCodes, -1) {
    // Sizes ascending, then counts in lexicographic order: every keep comes after the keeps
    // it contains.
    for (int size = 0; size <= n; ++size) {
        // The smaller keeps are all listed by now, so the next index is the first roll: 210 for
        // five dice.
        if (size == n) firstRoll_ = static_cast<int>(counts_.size());
        DiceCounts c{};
        // Enumerate counts of faces 1..6 that add up to `size`.
        auto recurse = [&](auto&& self, int face, int left) -> void {
            if (face == 6) {
                // The last face takes the dice that are left, so each multiset of this size is
                // listed exactly once.
                c[6] = left;
                byCode_[static_cast<std::size_t>(Code(c))] = static_cast<int>(counts_.size());
                counts_.push_back(c);
                size_.push_back(size);
                return;
            }
            for (int k = left; k >= 0; --k) {
                c[static_cast<std::size_t>(face)] = k;
                self(self, face + 1, left - k);
            }
        };
        recurse(recurse, 1, size);
    }
    up_.resize(counts_.size());
    down_.resize(counts_.size());
    // Links need a second pass, since adding a die leads to a larger size that is listed later.
    for (std::size_t k = 0; k < counts_.size(); ++k) {
        for (int face = 0; face <= 6; ++face) {
            up_[k][static_cast<std::size_t>(face)] = -1;
            down_[k][static_cast<std::size_t>(face)] = -1;
        }
        for (int face = 1; face <= 6; ++face) {
            DiceCounts c = counts_[k];
            ++c[static_cast<std::size_t>(face)];
            up_[k][static_cast<std::size_t>(face)] = IndexOf(c);
            // Takes back the added die and one more. A count of -1 makes IndexOf return -1, which
            // marks the missing link.
            c[static_cast<std::size_t>(face)] -= 2;
            down_[k][static_cast<std::size_t>(face)] = IndexOf(c);
        }
    }
    // Multinomial probability of each roll: n! / prod(count!) / 6^n.
    double factorial[7] = {1, 1, 2, 6, 24, 120, 720};
    double all = 1;
    for (int i = 0; i < n; ++i) all *= 6;
    for (std::size_t k = static_cast<std::size_t>(firstRoll_); k < counts_.size(); ++k) {
        double ways = factorial[n];
        // For five dice with a triple and two singles: 120 / 6 = 20 ways of 7776.
        for (int face = 1; face <= 6; ++face) ways /= factorial[counts_[k][static_cast<std::size_t>(face)]];
        probability_.push_back(ways / all);
    }
}

void ForEachKeep(const DiceCounts& dice, const std::function<void(const DiceCounts& keep)>& visit) {
    DiceCounts keep{};
    auto recurse = [&](auto&& self, int face) -> void {
        if (face > 6) {
            // The same object is changed between visits, so a visitor that wants to hold on to a
            // keep must copy it.
            visit(keep);
            return;
        }
        for (int n = dice[static_cast<std::size_t>(face)]; n >= 0; --n) {
            keep[static_cast<std::size_t>(face)] = n;
            self(self, face + 1);
        }
    };
    recurse(recurse, 1);
}

int DiceSpace::IndexOf(const DiceCounts& counts) const {
    int size = 0;
    for (int face = 1; face <= 6; ++face) {
        const int c = counts[static_cast<std::size_t>(face)];
        // Checked before packing, because a count outside three bits would spill into another
        // face's code.
        if (c < 0 || c > n_) return -1;
        size += c;
    }
    if (size > n_) return -1;
    return byCode_[static_cast<std::size_t>(Code(counts))];
}

}  // namespace velkaro::strategy
