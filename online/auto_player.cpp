/*
 * Plays one move for the seat on turn when a computer holds it, asking that seat's ComputerSeat
 * for the move and handing it to the table.
 */
#include "online/auto_player.h"

namespace velkaro::online {

bool AutoPlayer::Step(Table& table) {
    if (!table.ReadyToMove()) return false;
    const GameState& state = table.State();
    const int seat = state.CurrentPlayer;
    const SeatKind kind = state.Seats[seat];
    if (!IsComputer(kind)) return false;
    auto it = seats_.find(seat);
    // A stored player is replaced when the seat's kind no longer matches its strength. The seat
    // number enters the seed, so seats differ: seed 7 and seat 2 give 219.
    if (it == seats_.end() || it->second.Strength() != kind)
        it = seats_.insert_or_assign(seat, players::ComputerSeat(kind, seed_ * 31u + static_cast<std::uint32_t>(seat)))
                 .first;
    const Move move = it->second.NextMove(state, advice_, toWin_);
    switch (move.kind) {
        case Move::Kind::Throw:
            return table.Throw();
        case Move::Kind::Hold:
        case Move::Kind::Free:
            return table.Hold(move.die);  // the protocol's hold turns the die over
        case Move::Kind::Book:
            return table.Book(move.cell.category, move.cell.column);
        case Move::Kind::Undo:
            break;  // a computer seat never undoes
    }
    return false;
}

}  // namespace velkaro::online
