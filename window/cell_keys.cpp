/*
 * Translates key presses into steps of the cursor or a booking, and keeps the drawn mark in line
 * with it. Key returns false for what it leaves to the window. When the mark changes, ShowMark
 * redraws the card's cell, tells screen readers and then emits MarkChanged.
 */
#include "window/cell_keys.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>

#include "window/card_host.h"
#include "window/card_widgets.h"

namespace velkaro {
namespace {

constexpr std::array<const char*, kTripleColumns> kColumnSuffix{"", "x2", "x3"};

// The column must be 1 to 3, as it indexes the suffixes unchecked. A category whose cell is named
// Poang1 gives Poang1x3 in column 3.
QString CardCellName(const Cell& cell) {
    const std::string_view name = InfoOf(cell.category).cell;
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())) +
           QLatin1String(kColumnSuffix[static_cast<std::size_t>(cell.column - 1)]);
}

}  // namespace

CellKeys::CellKeys(CardHost& window) : QObject(&window.CardWindow()), window_(window) {}

bool CellKeys::Key(QKeyEvent* event) {
    const GameState& state = window_.State();
    if (state.GameOver || window_.ComputerTurn() || QApplication::activeModalWidget() != nullptr) return false;
    // Keypad arrows and Enter carry the keypad modifier, so it is ignored, as is Shift. Ctrl, Alt
    // or Meta leaves the key to the window.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    if (modifiers != Qt::NoModifier) return false;
    const bool shift = (event->modifiers() & Qt::ShiftModifier) != 0;
    std::optional<CellCursor::Step> step;
    switch (event->key()) {
        case Qt::Key_Tab:
            step = shift ? CellCursor::Step::Previous : CellCursor::Step::Next;
            break;
        case Qt::Key_Backtab:
            step = CellCursor::Step::Previous;
            break;
        case Qt::Key_Down:
            step = CellCursor::Step::Down;
            break;
        case Qt::Key_Up:
            step = CellCursor::Step::Up;
            break;
        case Qt::Key_Right:
            step = CellCursor::Step::Right;
            break;
        case Qt::Key_Left:
            step = CellCursor::Step::Left;
            break;
        case Qt::Key_Escape:
            if (!cursor_.Clear()) return false;
            ShowMark();
            event->accept();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space: {
            // A mark gone stale since the last change must not be booked.
            cursor_.Follow(state);
            const bool space = event->key() == Qt::Key_Space;
            // Before the turn's first throw there is nothing to book: Enter throws then.
            if (!cursor_.Marked() || (!space && !state.Thrown)) return false;
            event->accept();
            // A held key books once, as its repeats are swallowed. Space on a marked cell before
            // the first throw is also taken without effect, while Enter has already been passed on
            // above.
            if (event->isAutoRepeat() || !state.Thrown) return true;
            window_.ApplyMove(Move::Book(*cursor_.Marked()));
            // Once the cell is booked it is no longer free and its mark goes; if the move left it
            // free for the same player, the mark stays.
            Follow();
            return true;
        }
        default:
            return false;
    }
    // Taken even when the mark cannot move, so an arrow at the card's edge does nothing else.
    event->accept();
    if (cursor_.Move(state, *step)) ShowMark();
    return true;
}

void CellKeys::Follow() {
    if (cursor_.Follow(window_.State())) ShowMark();
}

void CellKeys::ShowMark() {
    // The old cell is unmarked first, so at most one is drawn marked.
    if (cardCell_ != nullptr) cardCell_->SetMarked(false);
    cardCell_ = nullptr;
    if (const auto& cell = cursor_.Marked()) {
        // Null when the card has no control of that name; MarkChanged is still emitted, so other
        // views can follow the mark.
        cardCell_ = window_.CardWindow().findChild<ScoreCell*>(CardCellName(*cell));
        if (cardCell_ != nullptr) {
            cardCell_->SetMarked(true);
            // A screen reader follows the mark as it would the keyboard's focus.
            if (cardCell_->isVisible()) {
                QAccessibleEvent focus(cardCell_, QAccessible::Focus);
                QAccessible::updateAccessibility(&focus);
            }
        }
    }
    emit MarkChanged();
}

}  // namespace velkaro
