/*
 * Makes one ComputerPlayer, at the first Follow that finds a computer seat the host lets play
 * here, and keeps it for later games. From then on it hears of moves and new games as a session
 * observer, so Follow has nothing more to do. The flag stopped_ holds back the direct calls,
 * except in Settle.
 */
#include "window/computer_seats.h"

#include "game/checked_array.h"
#include "game/game_session.h"
#include "players/computer_seat.h"
#include "window/computer_host.h"
#include "window/computer_player.h"
#include "window/step_timer.h"
#include "window/strategy_service.h"

namespace velkaro {

ComputerSeats::ComputerSeats(Context context) : c_(std::move(context)) {}

// Defined here, where ComputerPlayer and StepTimer are complete types, as their unique_ptr members
// need.
ComputerSeats::~ComputerSeats() = default;

void ComputerSeats::SetTimer(std::unique_ptr<StepTimer> timer) {
    VELKARO_CHECK(!computer_, "the computer's timer is set before its first seat");
    timer_ = std::move(timer);
}

bool ComputerSeats::AnyInPlay() const {
    for (int p = 1; p <= c_.state.PlayerCount; ++p)
        if (IsComputer(c_.state.Seats[p])) return true;
    return false;
}

bool ComputerSeats::Demonstration() const {
    if (c_.state.GameOver || !c_.host.PlaysComputerSeats()) return false;
    for (int p = 1; p <= c_.state.PlayerCount; ++p)
        if (!IsComputer(c_.state.Seats[p])) return false;
    return true;
}

void ComputerSeats::BeforeCommand(bool restarts) {
    if (restarts) {
        stopped_ = false;
    } else if (Demonstration() && !stopped_) {
        // Set once: further commands while stopped do not tell the computer again.
        stopped_ = true;
        if (computer_) computer_->StopDemonstration();
    }
}

void ComputerSeats::Follow() {
    if (!computer_ && AnyInPlay() && c_.host.PlaysComputerSeats()) {
        // Without SetTimer, timer_ is null and the computer uses a QtStepTimer.
        computer_ = std::make_unique<ComputerPlayer>(c_.host, c_.strategy(), std::move(timer_));
        // From the next change on the session tells it; this one it is told here.
        c_.session.AddObserver(*computer_);
        if (!stopped_) computer_->Follow();
    }
}

void ComputerSeats::FollowSeats() {
    if (computer_ && !stopped_) computer_->Follow();
}

void ComputerSeats::Settle() {
    // Runs even when stopped, since Follow also replaces a pending step.
    if (computer_) computer_->Follow();
}

void ComputerSeats::Leave() {
    if (computer_) c_.session.RemoveObserver(*computer_);
}

}  // namespace velkaro
