/*
 * Sorts seat numbers by total, then walks them once, opening a new place whenever the total
 * changes.
 */
#include "scores/standings.h"

#include <algorithm>
#include <numeric>

namespace velkaro {

std::vector<StandingsPlace> Standings(std::span<const std::int32_t> totals) {
    std::vector<int> seats(totals.size());
    std::iota(seats.begin(), seats.end(), 1);
    // Stable, so that seats of one total stay in seat order.
    std::stable_sort(seats.begin(), seats.end(), [&](int a, int b) {
        return totals[static_cast<std::size_t>(a - 1)] > totals[static_cast<std::size_t>(b - 1)];
    });
    std::vector<StandingsPlace> places;
    int ranked = 0;
    for (int seat : seats) {
        const std::int32_t total = totals[static_cast<std::size_t>(seat - 1)];
        // The rank is one more than the seats already placed: totals 200, 250, 250 give seats 2
        // and 3 rank 1, and seat 1 rank 3.
        if (places.empty() || places.back().total != total) places.push_back({ranked + 1, {}, total});
        places.back().seats.push_back(seat);
        ++ranked;
    }
    return places;
}

}  // namespace velkaro
