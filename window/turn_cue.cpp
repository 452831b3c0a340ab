/*
 * Notices a returned turn by comparing the game with the seat, its kind and its booked cells
 * stored by the previous Follow; the cue stays until Activated finds the window in front.
 */
#include "window/turn_cue.h"

#include <QApplication>
#include <QWidget>

#include "game/game_state.h"

namespace velkaro {

TurnCue::TurnCue(QWidget& window, const GameState& state, std::function<bool()> foreignTurn,
                 std::function<QString(int)> seatName, QString title)
    : window_(window),
      state_(state),
      foreignTurn_(std::move(foreignTurn)),
      seatName_(std::move(seatName)),
      title_(std::move(title)) {}

void TurnCue::Follow() {
    const auto booked = [this](int seat) {
        int cells = 0;
        for (int c = 0; c < kCategoryCount; ++c)
            for (int column = 1; column <= InfoOf(state_.ActiveRules).columns; ++column)
                if (OnCard(state_.ActiveRules, static_cast<Category>(c)) &&
                    !state_.CellFree(static_cast<Category>(c), column, seat))
                    ++cells;
        return cells;
    };
    const int seat = state_.CurrentPlayer;
    // A foreign seat that has booked since it was seen has played its turn; an undo in its pause
    // gives the turn back without it having played.
    if (foreign_ && seat_ != seat && seat_ >= 1 && seat_ <= state_.PlayerCount && booked(seat_) > booked_)
        othersPlayed_ = true;
    const bool foreign = foreignTurn_();
    if (!state_.GameOver && !foreign && othersPlayed_) {
        // Cleared at the first own turn: with people on seats 1 and 2 and a computer on 3, seat 1
        // is cued and seat 2 is not.
        othersPlayed_ = false;
        if (heard_) heard_();
        if (!window_.isActiveWindow()) {
            window_.setWindowTitle(
                QCoreApplication::translate("velkaro::TForm1", "%1's turn - Velkaro 2.2").arg(seatName_(seat)));
            cued_ = true;
            QApplication::alert(&window_);
        }
    }
    // The finished game's foreign turns must not cue the first turn of the next.
    if (state_.GameOver) othersPlayed_ = false;
    seat_ = seat;
    foreign_ = foreign;
    // The baseline for the next call: if 4 is stored here, 5 after the turn has moved on means
    // that the foreign seat played.
    booked_ = booked(seat);
}

void TurnCue::Activated() {
    if (window_.isActiveWindow() && cued_) {
        cued_ = false;
        window_.setWindowTitle(title_);
    }
}

}  // namespace velkaro
