#include "window/computer_player.h"

#include <QApplication>
#include <algorithm>
#include <random>

#include "dialogs/captions.h"
#include "dialogs/computer_note.h"
#include "window/strategy_service.h"

namespace velkaro {
namespace {

// How often a computer that waits for a dialog or the help looks whether it has been closed.
constexpr std::chrono::milliseconds kClosedCheck{250};

}  // namespace

ComputerPlayer::ComputerPlayer(ComputerHost& window, StrategyService& strategy, std::unique_ptr<StepTimer> timer)
    : window_(window), strategy_(strategy), timer_(timer ? std::move(timer) : std::make_unique<QtStepTimer>()) {
    timer_->OnDue([this] { Step(); });
    connect(&strategy_, &StrategyService::Prepared, this, &ComputerPlayer::TablePrepared);
    connect(&strategy_, &StrategyService::Progress, this, &ComputerPlayer::TableProgress);
    connect(&strategy_, &StrategyService::Failed, this, &ComputerPlayer::TableFailed);
    connect(&strategy_, &StrategyService::EstimateReady, this, &ComputerPlayer::EstimateReady);
}

ComputerPlayer::~ComputerPlayer() { delete note_; }

std::chrono::milliseconds ComputerPlayer::Pause() const { return StepPause(window_.GameInPlay().Speed); }

void ComputerPlayer::Follow() {
    timer_->Stop();
    StopWaiting();
    if (window_.ComputerTurn() && window_.PlaysComputerSeats()) Schedule(Pause());
}

void ComputerPlayer::MoveApplied(const Move& move, int, const GameState&) {
    if ((move.kind == Move::Kind::Book || move.kind == Move::Kind::Undo) && !window_.DemonstrationStopped()) Follow();
}

void ComputerPlayer::GameStarted(const GameState&) {
    if (!window_.DemonstrationStopped()) Follow();
}

void ComputerPlayer::StopDemonstration() {
    timer_->Stop();
    StopWaiting();
    estimating_.reset();
    Note().ShowStopped(window_.HostWindow().frameGeometry());
}

void ComputerPlayer::Schedule(std::chrono::milliseconds delay) { timer_->Start(delay); }

void ComputerPlayer::StopWaiting() {
    waiting_.reset();
    // The note of play by the estimate stays while the table of the game in force is prepared.
    if (estimating_ && (*estimating_ != window_.GameInPlay().ActiveRules || strategy_.TableReady(*estimating_)))
        estimating_.reset();
    if (note_ && !estimating_) note_->hide();
}

void ComputerPlayer::Step() {
    // A closed window plays no more; a person's turn or a finished game has nothing to play.
    if (!window_.HostWindow().isVisible() || !window_.ComputerTurn() || !window_.PlaysComputerSeats()) return;
    if (QApplication::activeModalWidget() != nullptr || window_.HelpShown()) {
        // On once the dialog or the help is closed; without a pause, not at every turn of the loop.
        Schedule(std::max(Pause(), kClosedCheck));
        return;
    }
    const GameState& state = window_.GameInPlay();
    const RuleSet rules = state.ActiveRules;
    players::Advice advice;
    players::ToWinAdvice toWin;
    if (strategy_.TableReady(rules)) {
        StopWaiting();
        advice = players::AdviceOf(strategy_.Engine());
        toWin = players::ToWinAdviceOf(strategy_.Engine());
        // A master plays to win once the chance is ready; it plays as the expert meanwhile.
        if (state.Seats[state.CurrentPlayer] == SeatKind::Master) strategy_.RequestChance(rules);
    } else {
        // Until the table is ready, the quick estimate plays; the table is prepared meanwhile.
        const strategy::QuickEstimate* estimate = strategy_.Estimate(rules);
        if (estimate == nullptr) {
            strategy_.RequestEstimate(rules);
            if (state.Thrown) {
                waiting_ = rules;
                return;  // EstimateReady goes on
            }
            // The turn's first throw asks for no advice: the estimate is made meanwhile.
        } else {
            strategy_.Request(rules);
            if (estimating_ != rules || !Note().isVisible())
                Note().ShowEstimating(RulesName(rules), window_.HostWindow().frameGeometry(), !window_.CoachShown());
            estimating_ = rules;
            advice = [estimate](const strategy::Position& position) { return estimate->Advise(position); };
        }
    }
    const Move move = SeatOf(state.CurrentPlayer).NextMove(state, advice, toWin);
    // The session tells this player of a move that may have passed the turn (MoveApplied);
    // otherwise the turn goes on here.
    window_.ApplyMove(move);
    const bool hold = move.kind == Move::Kind::Hold || move.kind == Move::Kind::Free;
    if (!timer_->Pending() && !waiting_ && window_.ComputerTurn()) Schedule(hold ? Pause() / 2 : Pause());
}

void ComputerPlayer::TablePrepared(RuleSet rules) {
    const bool waited = waiting_ == rules;
    // The next step plays by the table: no seat keeps a decision that the estimate made.
    if (estimating_ == rules)
        for (auto& seat : seats_) seat.reset();
    if (waited || estimating_ == rules) StopWaiting();
    if (waited && window_.ComputerTurn()) Schedule(Pause());
}

void ComputerPlayer::EstimateReady(RuleSet rules) {
    if (waiting_ != rules) return;
    waiting_.reset();
    if (window_.ComputerTurn()) Schedule(std::chrono::milliseconds(0));  // the pause is over already
}

void ComputerPlayer::TableFailed(RuleSet rules) {
    if (waiting_ != rules && estimating_ != rules) return;
    timer_->Stop();
    waiting_.reset();
    estimating_.reset();
    if (note_) note_->ShowFailed(RulesName(rules));
}

void ComputerPlayer::TableProgress(RuleSet rules, double fraction, double secondsLeft) {
    // One progress for one piece of work: the coach's, when it is shown.
    if (estimating_ == rules && note_) note_->SetProgress(fraction, secondsLeft, !window_.CoachShown());
}

ComputerNote& ComputerPlayer::Note() {
    if (!note_) {
        note_ = new ComputerNote(&window_.HostWindow());
        window_.ShareGameKeys(note_);
    }
    return *note_;
}

players::ComputerSeat& ComputerPlayer::SeatOf(int player) {
    const SeatKind kind = window_.GameInPlay().Seats[player];
    auto& seat = seats_[static_cast<std::size_t>(player - 1)];
    if (!seat || seat->Strength() != kind) seat.emplace(kind, std::random_device{}());
    return *seat;
}

}  // namespace velkaro
