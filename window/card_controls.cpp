/*
 * Turns clicks on the card panel into moves for the window and passes what the game shows on to
 * the panel. The constructor wires the controls up once; each click then passes a turn check,
 * reaches a handler that finds which cell or die sent it, and ends in the window's ApplyMove. In
 * the other direction the Show and Enable methods update the panel, and several finish by running
 * the changed callback. Two remembered values, the throw permission and the hinted points, meet in
 * ShowWhoseTurn, so whatever alters either must store it before calling that method.
 */
#include "window/card_controls.h"

#include <QMainWindow>
#include <QPushButton>
#include <utility>
#include <vector>

#include "game/game_state.h"
#include "game/move.h"
#include "window/card_host.h"
#include "window/card_panel.h"
#include "window/card_widgets.h"
#include "window/coach_tracker.h"

namespace velkaro {

// A row's category must also be in the list its handler passes to BookCellOf; otherwise the cell
// is connected but its click books nothing.
const std::array<CardControls::CategoryClick, kCategoryCount>& CardControls::ClickTable() {
    using C = Category;
    using F = CardControls;
    // A surplus row does not compile, but a missing one does: the array's last entry is then
    // value-initialized, with a null handler pointer.
    static const std::array<CategoryClick, kCategoryCount> table{{
        {C::Ones, &F::SifferButtonClick},
        {C::Twos, &F::SifferButtonClick},
        {C::Threes, &F::SifferButtonClick},
        {C::Fours, &F::SifferButtonClick},
        {C::Fives, &F::SifferButtonClick},
        {C::Sixes, &F::SifferButtonClick},
        {C::OnePair, &F::Button1parClick},
        {C::TwoPairs, &F::Button2parClick},
        {C::ThreePairs, &F::Poang3parClick},
        {C::TwoPairColor, &F::Poang2ColorPairClick},
        {C::ThreeOfAKind, &F::CheckOfAKind},
        {C::FourOfAKind, &F::CheckOfAKind},
        {C::FiveOfAKind, &F::CheckOfAKind},
        {C::SmallStraight, &F::ButtonLitenStegeClick},
        {C::LargeStraight, &F::ButtonStorStegeClick},
        {C::FullStraight, &F::PoangFullStraightClick},
        {C::Flush, &F::PoangFlushClick},
        {C::ColorHouse, &F::PoangColorHouseClick},
        {C::FullHouse, &F::ButtonKokClick},
        {C::Villa, &F::PoangVillaClick},
        {C::Tower, &F::PoangTowerClick},
        {C::Chance, &F::ButtonChansClick},
        {C::Yahtzee, &F::ButtonYatzyClick},
    }};
    return table;
}

CardControls::CardControls(CardHost& window, CardPanel& panel, std::function<void()> changed)
    : QObject(&window.CardWindow()), window_(window), panel_(panel), changed_(std::move(changed)) {
    // The game's own controls: the card's cells, the dice and Throw act only on a person's turn.
    for (const CategoryClick& row : ClickTable()) {
        // Connects columns up to the Triple maximum whatever rules are in force, because this runs
        // once while Columns() follows the current state.
        for (int column = 1; column <= kTripleColumns; ++column) {
            ScoreCell* cell = panel_.Cell(row.category, column);
            if (cell == nullptr) continue;
            // The turn is tested when the click arrives, not when it is connected. The handlers
            // themselves do not test it, so a direct call bypasses this check.
            connect(cell, &ScoreCell::clicked, this, [this, click = row.click](QObject* sender) {
                if (!window_.ComputerTurn()) (this->*click)(sender);
            });
        }
    }
    // Dice beyond the current DiceCount are connected too; DiceImageClick searches only up to that
    // count, so with five dice in play a click from a sixth matches nothing.
    for (int die = 1; die <= kMaxDice; ++die) {
        connect(panel_.Die(die), &DieImage::clicked, this, [this](QObject* sender) {
            if (!window_.ComputerTurn()) DiceImageClick(sender);
        });
    }
    connect(panel_.ThrowButton(), &QPushButton::clicked, this, [this] {
        if (!window_.ComputerTurn()) ThrowClick();
    });
}

int CardControls::Columns() const { return InfoOf(window_.State().ActiveRules).columns; }

// --- What the game shows ---

void CardControls::ShowCard(const CardView& card) {
    panel_.ShowCard(card, Columns());
    changed_();
}

void CardControls::ShowHints(const HintMarks& bold) {
    panel_.MarkHints(bold);
    // Taken here, where the dice on the table are the throw's; held until the hints are cleared.
    pointsShown_ = PointsBeforeBooking(window_.State());
    // Must follow the assignment above, since this hands pointsShown_ to the panel.
    ShowWhoseTurn();
}

void CardControls::ClearHints() {
    panel_.MarkHints({});
    pointsShown_ = {};
    ShowWhoseTurn();
}

void CardControls::ShowDie(int die, int picture) {
    // The picture scale combines screen density and zoom: a pixel ratio of 2 with a zoom factor of
    // 1.5 passes 3.
    panel_.ShowDie(die, picture, window_.CardWindow().devicePixelRatioF() * window_.ZoomFactor());
    UpdateThrowName();
    changed_();
}

void CardControls::EnableDice(bool enabled) {
    panel_.EnableDice(enabled);
    changed_();
}

void CardControls::EnableThrow(bool enabled) {
    throwAllowed_ = enabled;
    ShowWhoseTurn();
    UpdateThrowName();
    changed_();
}

void CardControls::ShowWhoseTurn() {
    const bool computer = window_.ComputerTurn();
    // The game's permission is kept apart from the turn, so a throw allowed during a computer's
    // turn leaves the button disabled, and the next call on a person's turn enables it without
    // another EnableThrow.
    panel_.ThrowButton()->setEnabled(throwAllowed_ && !computer);
    panel_.ShowTurn(computer, pointsShown_, Columns());
}

void CardControls::UpdateThrowName() {
    const GameState& state = window_.State();
    panel_.NameThrow(state.ThrowsLeft[state.CurrentPlayer], state.GameOver);
}

// --- The clicks ---

void CardControls::BookCellOf(QObject* sender, std::initializer_list<Category> categories) {
    const RuleSet rules = window_.State().ActiveRules;
    const int columns = InfoOf(rules).columns;
    for (Category category : categories) {
        // A category off the card has no visible cell, and the game may not be asked to book it.
        if (!OnCard(rules, category)) continue;
        for (int column = 1; column <= columns; ++column) {
            const ScoreCell* cell = panel_.Cell(category, column);
            // The null test matters for a null sender, which would otherwise equal a missing cell
            // and book it.
            if (cell != nullptr && cell == sender) {
                window_.ApplyMove(Move::Book(category, column));
                // Stops at the first match, so one click makes at most one move.
                return;
            }
        }
    }
}

void CardControls::SifferButtonClick(QObject* sender) {
    using C = Category;
    BookCellOf(sender, {C::Ones, C::Twos, C::Threes, C::Fours, C::Fives, C::Sixes});
}
void CardControls::Button1parClick(QObject* sender) { BookCellOf(sender, {Category::OnePair}); }
void CardControls::Button2parClick(QObject* sender) { BookCellOf(sender, {Category::TwoPairs}); }
void CardControls::Poang3parClick(QObject* sender) { BookCellOf(sender, {Category::ThreePairs}); }
// For the second-column cell of FourOfAKind under three-column rules, the search passes all three
// ThreeOfAKind cells and FourOfAKind's first, then books FourOfAKind in column 2.
void CardControls::CheckOfAKind(QObject* sender) {
    BookCellOf(sender, {Category::ThreeOfAKind, Category::FourOfAKind, Category::FiveOfAKind});
}
void CardControls::ButtonLitenStegeClick(QObject* sender) { BookCellOf(sender, {Category::SmallStraight}); }
void CardControls::ButtonStorStegeClick(QObject* sender) { BookCellOf(sender, {Category::LargeStraight}); }
void CardControls::PoangFullStraightClick(QObject* sender) { BookCellOf(sender, {Category::FullStraight}); }
void CardControls::ButtonKokClick(QObject* sender) { BookCellOf(sender, {Category::FullHouse}); }
void CardControls::ButtonChansClick(QObject* sender) { BookCellOf(sender, {Category::Chance}); }
void CardControls::ButtonYatzyClick(QObject* sender) { BookCellOf(sender, {Category::Yahtzee}); }
void CardControls::Poang2ColorPairClick(QObject* sender) { BookCellOf(sender, {Category::TwoPairColor}); }
void CardControls::PoangFlushClick(QObject* sender) { BookCellOf(sender, {Category::Flush}); }
void CardControls::PoangColorHouseClick(QObject* sender) { BookCellOf(sender, {Category::ColorHouse}); }
void CardControls::PoangVillaClick(QObject* sender) { BookCellOf(sender, {Category::Villa}); }
void CardControls::PoangTowerClick(QObject* sender) { BookCellOf(sender, {Category::Tower}); }

void CardControls::DiceImageClick(QObject* sender) {
    const GameState& state = window_.State();
    for (int die = 1; die <= state.DiceCount; ++die) {
        if (panel_.Die(die) == sender) {
            ToggleDie(die);
            return;
        }
    }
}

void CardControls::ThrowClick() { window_.ApplyMove(Move::Throw()); }

void CardControls::ApplyCoachKeep(const strategy::DiceCounts& keep) {
    if (window_.ComputerTurn()) return;  // the dice are the computer's to hold
    // DiceToToggle is evaluated once, before the first move. Each listed die is flipped, so a die
    // listed twice would end as it began.
    for (int die : DiceToToggle(window_.State(), keep)) ToggleDie(die);
    // The next step is the card's (a throw or a booking), so the keyboard goes back to it.
    window_.CardWindow().activateWindow();
}

void CardControls::ToggleDie(int die) {
    // Held is indexed by the die number itself, counted from 1, and read afresh on each call; no
    // copy is kept here that could drift from the game.
    window_.ApplyMove(window_.State().Held[die] ? Move::Free(die) : Move::Hold(die));
}

}  // namespace velkaro
