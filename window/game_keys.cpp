#include "window/game_keys.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace velkaro {

GameKeys::GameKeys(Card card) : QObject(card.window), card_(std::move(card)) {}

bool GameKeys::Take(QKeyEvent* event) {
    // A key typed into a text field (the table's chat line) is the field's, even one that the
    // field passes on unused, as a line edit does with Enter: it never acts on the game.
    QWidget* focus = QApplication::focusWidget();
    if (qobject_cast<QLineEdit*>(focus) != nullptr || qobject_cast<QAbstractSpinBox*>(focus) != nullptr) return false;
    if (card_.cellKey(event)) return true;
    // The Throw button is the window's default button.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && card_.throwButton->isEnabled() && QApplication::activeModalWidget() == nullptr) {
        card_.throwButton->click();
        event->accept();
        return true;
    }
    // Keys 1 to 6, on the main row or the keypad, click die 1 to 6: only a die a click would reach
    // (in play, enabled, no modal dialog open, not the computer's turn), and once per press, as a
    // click is.
    const int die = event->key() - Qt::Key_0;
    if (die >= 1 && die <= kMaxDice && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        QWidget* image = card_.dice[static_cast<std::size_t>(die - 1)];
        if (!event->isAutoRepeat() && card_.dieTakesClick(die) && image->isEnabled() &&
            QApplication::activeModalWidget() == nullptr)
            card_.clickDie(die);
        event->accept();
        return true;
    }
    return false;
}

void GameKeys::Share(QWidget* window) {
    // A shortcut of the window's context acts while any widget it was added to is in the active
    // window.
    for (QAction* action : card_.window->findChildren<QAction*>())
        if (!action->shortcut().isEmpty()) window->addAction(action);
    // A key press that the window's controls leave alone reaches the window itself, and here.
    window->installEventFilter(this);
}

bool GameKeys::eventFilter(QObject* watched, QEvent* event) {
    // Installed on the shared windows and the Throw button.
    if (event->type() == QEvent::KeyPress && Take(static_cast<QKeyEvent*>(event))) return true;
    return QObject::eventFilter(watched, event);
}

}  // namespace velkaro
