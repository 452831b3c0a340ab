#pragma once
// The game's keys, in the main window and in the game's own non-modal windows beside it: Enter
// for Throw, 1 to 6 for the dice, and the menu's shortcuts. A key typed into a text field is the
// field's; every other key these take acts on the card as a click on it would.

#include <QObject>
#include <array>
#include <functional>

#include "game/rules.h"

class QKeyEvent;
class QPushButton;
class QWidget;

namespace velkaro {

class GameKeys : public QObject {
    Q_OBJECT
public:
    // What the keys act on: the window whose menu shortcuts are shared, the Throw button, the
    // dice (die 1 first); `dieTakesClick` says whether a click of a die would reach it now (in
    // play, not the computer's turn), `clickDie` clicks it as the card does.
    struct Card {
        QWidget* window;
        QPushButton* throwButton;
        std::array<QWidget*, kMaxDice> dice;
        std::function<bool(int die)> dieTakesClick;
        std::function<void(int die)> clickDie;
        // The keys of the mark over the cells (the arrows, Tab, Space): whether they took the key.
        std::function<bool(QKeyEvent*)> cellKey;
    };
    explicit GameKeys(Card card);

    // Enter and the keys 1 to 6, wherever they were pressed: whether the card took the key.
    bool Take(QKeyEvent* event);
    // The keys act on the card also while `window` holds the keyboard: the keys that its own
    // controls do not take themselves.
    void Share(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Card card_;
};

}  // namespace velkaro
