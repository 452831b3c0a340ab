#pragma once
// CardControls: the card panel's cells, dice and Throw as the person at the card plays them, and
// what the game shows on them. A click on a cell, a die or Throw becomes a Move handed to the main
// window's one move path (CardHost::ApplyMove); on a computer's turn (CardHost::ComputerTurn) a
// click does nothing. The card's half of the game's display (GameDisplay) arrives here from the
// window: the card, the hints, the dice and whether Throw and the dice take clicks.

#include <QObject>
#include <array>
#include <functional>
#include <initializer_list>

#include "game/card_view.h"
#include "game/display.h"
#include "game/rules.h"
#include "strategy/strategy.h"

namespace velkaro {

class CardHost;
class CardPanel;

class CardControls : public QObject {
    Q_OBJECT
public:
    // Connects every cell, die and Throw of `panel`, which Build has filled. `window` and `panel`
    // outlive the controls (the window is their parent). `changed` runs after each change of the
    // card, a die, or whether the dice or Throw take clicks, once the panel shows it.
    CardControls(CardHost& window, CardPanel& panel, std::function<void()> changed);

    // What the game shows (GameDisplay), on the card panel.
    void ShowCard(const CardView& card);
    // The free cells' points are taken here, from the dice of the throw, and said by the cells
    // until ClearHints.
    void ShowHints(const HintMarks& bold);
    void ClearHints();
    void ShowDie(int die, int picture);
    void EnableDice(bool enabled);
    // Throw takes clicks exactly when one would act: the game allows a throw and the turn is a
    // person's.
    void EnableThrow(bool enabled);
    // After the turn or the seats changed: Throw as above; during a computer's turn the dice and
    // the cells look as before, and say whose turn it is when pointed at; otherwise a free cell
    // says what it would score while hints are shown.
    void ShowWhoseTurn();
    // The Throw button's name for a screen reader, with the throws left.
    void UpdateThrowName();

    // The clicks. Each booking handler serves the cells of its categories and finds the cell by
    // comparing `sender` with the panel's; a sender that is none of them books nothing. A die's
    // click holds a free die and frees a held one.
    void SifferButtonClick(QObject* sender);
    void Button1parClick(QObject* sender);
    void Button2parClick(QObject* sender);
    void Poang3parClick(QObject* sender);
    void CheckOfAKind(QObject* sender);
    void ButtonLitenStegeClick(QObject* sender);
    void ButtonStorStegeClick(QObject* sender);
    void PoangFullStraightClick(QObject* sender);
    void ButtonKokClick(QObject* sender);
    void ButtonChansClick(QObject* sender);
    void ButtonYatzyClick(QObject* sender);
    void Poang2ColorPairClick(QObject* sender);
    void PoangFlushClick(QObject* sender);
    void PoangColorHouseClick(QObject* sender);
    void PoangVillaClick(QObject* sender);
    void PoangTowerClick(QObject* sender);
    void DiceImageClick(QObject* sender);
    void ThrowClick();
    // The coach's apply: on a person's turn, holds exactly `keep` as the dice's clicks would, as
    // few of them as possible; the keyboard goes back to the card for the next step.
    void ApplyCoachKeep(const strategy::DiceCounts& keep);

private:
    // One row of the card: its category and the click handler of its cells.
    struct CategoryClick {
        Category category;
        void (CardControls::*click)(QObject*);
    };
    static const std::array<CategoryClick, kCategoryCount>& ClickTable();
    // Books the first of `categories` whose cell is `sender`.
    void BookCellOf(QObject* sender, std::initializer_list<Category> categories);
    int Columns() const;
    // Frees the held `die` (1 to the dice count), holds a free one.
    void ToggleDie(int die);

    CardHost& window_;
    CardPanel& panel_;
    std::function<void()> changed_;
    bool throwAllowed_ = true;  // as the game last set it through EnableThrow
    CellPoints pointsShown_{};  // by the last ShowHints, until ClearHints
};

}  // namespace velkaro
