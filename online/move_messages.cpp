/*
 * Translates between a seat's moves and the messages sent for them; hold and free share one
 * message that turns the die over, so reading it back needs the state before the move.
 */
#include "online/move_messages.h"

namespace velkaro::online {

Message MessageOf(const Move& move, int seat) {
    switch (move.kind) {
        case Move::Kind::Throw:
            break;
        case Move::Kind::Hold:
        case Move::Kind::Free:
            return HoldMove{seat, move.die};
        case Move::Kind::Book:
            return BookMove{seat, move.cell.category, move.cell.column};
        case Move::Kind::Undo:
            return UndoMove{seat};
    }
    // A throw leaves the switch by its break and gets its message here.
    return ThrowMove{seat};
}

std::optional<SeatMove> MoveOf(const Message& message, const GameState& before) {
    if (const auto* m = std::get_if<ThrowMove>(&message)) return SeatMove{m->seat, Move::Throw()};
    if (const auto* m = std::get_if<HoldMove>(&message)) {
        // The range check comes first because the die number indexes Held below.
        if (m->die < 1 || m->die > before.DiceCount) return std::nullopt;
        return SeatMove{m->seat, before.Held[m->die] ? Move::Free(m->die) : Move::Hold(m->die)};
    }
    if (const auto* m = std::get_if<BookMove>(&message)) return SeatMove{m->seat, Move::Book(m->category, m->column)};
    if (const auto* m = std::get_if<UndoMove>(&message)) return SeatMove{m->seat, Move::Undo()};
    return std::nullopt;
}

}  // namespace velkaro::online
