#pragma once
// The standings at the end of a game of two or more players: the seats ranked by their totals.

#include <cstdint>
#include <span>
#include <vector>

namespace velkaro {

// One place of the standings: the seats (1..) that share it, in seat order, and their total.
struct StandingsPlace {
    int rank = 1;  // 1 for the first place; a shared place counts every seat in it ("1, 1, 3")
    std::vector<int> seats;
    std::int32_t total = 0;
    friend bool operator==(const StandingsPlace&, const StandingsPlace&) = default;
};

// `totals[k]` is the total of seat k + 1. The places from the highest total down; seats with
// equal totals share one place. Empty when `totals` is.
std::vector<StandingsPlace> Standings(std::span<const std::int32_t> totals);

}  // namespace velkaro
