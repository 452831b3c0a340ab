#pragma once
// The computer's play of a table's seats: for every seat that this machine controls and that a
// computer plays (its own computer seats, and the seats of machines that are gone), the next move
// of players::ComputerSeat, made through the table as a click would be.

#include <cstdint>
#include <map>

#include "online/table.h"
#include "players/computer_seat.h"

namespace velkaro::online {

class AutoPlayer {
public:
    // `advice` must answer for the table's rule set; `seed` seeds the good seats' slips.
    AutoPlayer(players::Advice advice, std::uint32_t seed) : advice_(std::move(advice)), seed_(seed) {}
    // The same, master seats playing by `toWin`.
    AutoPlayer(players::Advice advice, players::ToWinAdvice toWin, std::uint32_t seed)
        : advice_(std::move(advice)), toWin_(std::move(toWin)), seed_(seed) {}

    // Makes one move when the seat on turn is this machine's to play and a computer's; returns
    // whether it made one.
    bool Step(Table& table);

private:
    players::Advice advice_;
    players::ToWinAdvice toWin_;
    std::uint32_t seed_;
    std::map<int, players::ComputerSeat> seats_;
};

}  // namespace velkaro::online
