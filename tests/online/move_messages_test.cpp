// The protocol's move messages and the game's Move, both ways, through the wire's text.

#include "online/move_messages.h"

#include <gtest/gtest.h>

namespace velkaro::online {
namespace {

// The message as another machine receives it: serialised, then parsed.
Message Received(const Message& sent) {
    // EXPECT reports a failed parse but does not end the helper, so a Leave is returned in that
    // case: std::get on the error alternative would throw and hide which payload failed.
    const ParseResult parsed = Parse(Serialise(sent));
    EXPECT_TRUE(std::holds_alternative<Message>(parsed)) << Serialise(sent);
    return std::holds_alternative<Message>(parsed) ? std::get<Message>(parsed) : Message{Leave{}};
}

TEST(MoveMessages, EveryMoveComesBackFromTheWireAsItWasMade) {
    // One state has to serve every move: six dice put die 6 in play, and die 4 is already held.
    // The wire has a single message for holding and freeing, so MoveOf reads a hold of die 6 as
    // Hold and of die 4 as Free; without Held[4], Free(4) would come back as Hold(4).
    GameState before;
    before.ActiveRules = RuleSet::Maxi;
    before.DiceCount = 6;
    before.Held[4] = true;
    const SeatMove moves[] = {
        {1, Move::Throw()},
        {2, Move::Hold(6)},
        {3, Move::Free(4)},
        {4, Move::Book(Category::Tower)},
        {5, Move::Book(Category::Yahtzee, 3)},
        {6, Move::Undo()},
    };
    for (const SeatMove& made : moves) {
        const Message sent = MessageOf(made.move, made.seat);
        EXPECT_EQ(MoveOf(Received(sent), before), made) << Serialise(sent);
    }
    EXPECT_EQ(MessageOf(Move::Free(4), 3), (Message{HoldMove{3, 4}})) << "the protocol turns a die over";
    EXPECT_EQ(MessageOf(Move::Book(Category::Chance, 2), 1), (Message{BookMove{1, Category::Chance, 2}}));
}

TEST(MoveMessages, AHoldMessageHoldsOrFreesAsTheGameStands) {
    GameState before;
    before.Held[2] = true;
    EXPECT_EQ(MoveOf(HoldMove{1, 2}, before), (SeatMove{1, Move::Free(2)}));
    EXPECT_EQ(MoveOf(HoldMove{1, 3}, before), (SeatMove{1, Move::Hold(3)}));
    EXPECT_EQ(MoveOf(HoldMove{1, 6}, before), std::nullopt) << "die 6 is not in play with five dice";
    // Dice count from 1, so 0 is refused too.
    EXPECT_EQ(MoveOf(HoldMove{1, 0}, before), std::nullopt);
    EXPECT_EQ(MoveOf(Chat{"hello"}, before), std::nullopt) << "not a move";
    EXPECT_EQ(MoveOf(Digest{}, before), std::nullopt);
}

}  // namespace
}  // namespace velkaro::online
