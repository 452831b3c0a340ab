#pragma once
// The protocol's move messages (throw, hold, book, undo) and the game's Move, both ways. The
// messages stay as the protocol has them: a seat in each, and a hold that turns its die over, so
// that whether a hold message holds or frees its die follows from the game it is applied to.

#include <optional>

#include "game/game_state.h"
#include "game/move.h"
#include "online/protocol.h"

namespace velkaro::online {

// A move and the seat that makes it, as a message carries them.
struct SeatMove {
    int seat = 0;
    Move move;
    friend bool operator==(const SeatMove&, const SeatMove&) = default;
};

// The message that sends `move` of `seat`: ThrowMove, HoldMove (for a hold and for a free alike),
// BookMove or UndoMove. A ThrowMove's link and the digest of a BookMove or UndoMove are left
// empty: only the table that sends the move holds the chain and the game they come from.
Message MessageOf(const Move& move, int seat);

// The move that `message` carries, read against `before`, the game it is to be applied to: a
// hold message of a held die frees it, of a free die holds it. Empty for a message that is not a
// move, and for a hold message of a die that is not in play in `before`. Checks nothing else:
// whether the seat is on turn, and whether the move fits the rule set and can act, is for the
// table and the game (GameSession::CanApply) to say.
std::optional<SeatMove> MoveOf(const Message& message, const GameState& before);

}  // namespace velkaro::online
