#include "window/computer_player.h"

#include <QApplication>
#include <algorithm>
#include <random>

#include "dialogs/captions.h"
#include "dialogs/computer_note.h"
#include "window/strategy_service.h"
#include "window/yatzy.h"

namespace velkaro {
namespace {

// How often a computer that waits for a dialog or the help looks whether it has been closed.
constexpr std::chrono::milliseconds kClosedCheck{250};

}  // namespace

std::chrono::milliseconds StepPause(ComputerSpeed speed) {
    switch (speed) {
        case ComputerSpeed::Slow:
            return std::chrono::milliseconds(1200);
        case ComputerSpeed::Normal:
            break;
        case ComputerSpeed::Fast:
            return std::chrono::milliseconds(250);
        case ComputerSpeed::Instant:
            return std::chrono::milliseconds(0);
    }
    return std::chrono::milliseconds(700);
}

ComputerPlayer::ComputerPlayer(TForm1& window, StrategyService& strategy, std::unique_ptr<StepTimer> timer)
    : window_(window), strategy_(strategy), timer_(timer ? std::move(timer) : std::make_unique<QtStepTimer>()) {
    timer_->OnDue([this] { Step(); });
    connect(&strategy_, &StrategyService::Prepared, this, &ComputerPlayer::TablePrepared);
    connect(&strategy_, &StrategyService::Progress, this, &ComputerPlayer::TableProgress);
    connect(&strategy_, &StrategyService::Failed, this, &ComputerPlayer::TableFailed);
}

ComputerPlayer::~ComputerPlayer() { delete note_; }

std::chrono::milliseconds ComputerPlayer::Pause() const { return StepPause(window_.State().Speed); }

void ComputerPlayer::Follow() {
    timer_->Stop();
    StopWaiting();
    if (window_.ComputerTurn()) Schedule(Pause());
}

void ComputerPlayer::StopDemonstration() {
    timer_->Stop();
    StopWaiting();
    Note().ShowStopped(window_.frameGeometry());
}

void ComputerPlayer::Schedule(std::chrono::milliseconds delay) { timer_->Start(delay); }

void ComputerPlayer::StopWaiting() {
    waiting_.reset();
    if (note_) note_->hide();
}

void ComputerPlayer::Step() {
    // A closed window plays no more; a person's turn or a finished game has nothing to play.
    if (!window_.isVisible() || !window_.ComputerTurn()) return;
    if (QApplication::activeModalWidget() != nullptr || window_.HelpShown()) {
        // On once the dialog or the help is closed; without a pause, not at every turn of the loop.
        Schedule(std::max(Pause(), kClosedCheck));
        return;
    }
    const GameState& state = window_.State();
    const RuleSet rules = state.ActiveRules;
    if (!strategy_.TableReady(rules)) {
        waiting_ = rules;
        strategy_.Request(rules);
        Note().ShowWaiting(RulesName(rules), window_.frameGeometry());
        return;  // TablePrepared goes on
    }
    StopWaiting();
    const players::Move move = SeatOf(state.CurrentPlayer).NextMove(state, players::AdviceOf(strategy_.Engine()));
    // The window's handlers run the move, and the window calls Follow when it may have passed
    // the turn; otherwise the turn goes on here.
    window_.PlayComputerMove(move);
    if (!timer_->Pending() && !waiting_ && window_.ComputerTurn())
        Schedule(move.kind == players::Move::Kind::ToggleHold ? Pause() / 2 : Pause());
}

void ComputerPlayer::TablePrepared(RuleSet rules) {
    if (waiting_ != rules) return;
    StopWaiting();
    if (window_.ComputerTurn()) Schedule(Pause());
}

void ComputerPlayer::TableFailed(RuleSet rules) {
    if (waiting_ != rules) return;
    waiting_.reset();
    if (note_) note_->ShowFailed(RulesName(rules));
}

void ComputerPlayer::TableProgress(RuleSet rules, double fraction, double secondsLeft) {
    if (waiting_ == rules && note_) note_->SetProgress(fraction, secondsLeft);
}

ComputerNote& ComputerPlayer::Note() {
    if (!note_) {
        note_ = new ComputerNote(&window_);
        window_.ShareGameKeys(note_);
    }
    return *note_;
}

players::ComputerSeat& ComputerPlayer::SeatOf(int player) {
    const SeatKind kind = window_.State().Seats[player];
    auto& seat = seats_[static_cast<std::size_t>(player - 1)];
    if (!seat || seat->Strength() != kind) seat.emplace(kind, std::random_device{}());
    return *seat;
}

}  // namespace velkaro
