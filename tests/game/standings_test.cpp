// The standings at the end of a game, as a table of totals and the places they give.

#include "scores/standings.h"

#include <gtest/gtest.h>

#include <sstream>

namespace velkaro {
namespace {

// Writes the places on one line for failure messages: totals 180 and 291 give "1: 2 (291) 2: 1
// (180) ". The space at the end separates it from the words that follow.
std::string Show(const std::vector<StandingsPlace>& places) {
    std::ostringstream out;
    for (const StandingsPlace& place : places) {
        out << place.rank << ":";
        for (int seat : place.seats) out << " " << seat;
        out << " (" << place.total << ") ";
    }
    return out.str();
}

// A place's rank is one more than the number of seats with a higher total. Totals 150, 260, 150,
// 0, 260 and 1350 give ranks 1, 2, 4 and 6, as each tie uses up two. Seats sharing a place are
// listed in seat order, and no totals give no places.
TEST(Standings, RankTheSeatsAndShareEqualTotals) {
    const struct {
        const char* name;
        std::vector<std::int32_t> totals;  // seat 1 first
        std::vector<StandingsPlace> places;
    } cases[] = {
        {"two players, a winner", {180, 291}, {{1, {2}, 291}, {2, {1}, 180}}},
        {"two players, a tie", {250, 250}, {{1, {1, 2}, 250}}},
        {"a tie at first, the next rank counts both", {200, 300, 300}, {{1, {2, 3}, 300}, {3, {1}, 200}}},
        {"a tie lower down", {310, 120, 205, 120}, {{1, {1}, 310}, {2, {3}, 205}, {3, {2, 4}, 120}}},
        {"all six equal", {99, 99, 99, 99, 99, 99}, {{1, {1, 2, 3, 4, 5, 6}, 99}}},
        {"six players, two ties",
         {150, 260, 150, 0, 260, 1350},
         {{1, {6}, 1350}, {2, {2, 5}, 260}, {4, {1, 3}, 150}, {6, {4}, 0}}},
        {"one player", {77}, {{1, {1}, 77}}},
        {"nobody", {}, {}},
    };
    for (const auto& c : cases) {
        const std::vector<StandingsPlace> places = Standings(c.totals);
        EXPECT_EQ(places, c.places) << c.name << ": got " << Show(places) << "wanted " << Show(c.places);
    }
}

}  // namespace
}  // namespace velkaro
