/*
 * Works out the chances to win on a worker thread, so the thread that owns the watcher never waits
 * for a calculation. Ask numbers each question and leaves it in the single slot waiting_; Work
 * takes it out, computes without the lock, stores the answer under mutex_ and signals its number.
 * Answered then runs in the watcher's own thread and copies the answer into latest_ and
 * latestPlays_, which only that thread touches and which therefore need no lock.
 */
#include "window/chance_watcher.h"

#include <algorithm>
#include <exception>

#include "game/rules.h"
#include "window/strategy_service.h"

namespace velkaro {

ChanceWatcher::ChanceWatcher(StrategyService& strategy, QObject* parent) : QObject(parent), strategy_(strategy) {
    // The worker emits this signal, and the queued connection moves Answered to the watcher's
    // thread. It is made before the worker starts, so no answer goes unheard.
    connect(this, &ChanceWatcher::WorkerAnswered, this, &ChanceWatcher::Answered, Qt::QueuedConnection);
    worker_ = std::jthread([this](std::stop_token stop) { Work(stop); });
}

ChanceWatcher::~ChanceWatcher() {
    // The stop ends the wait in Work, but a calculation already running is finished before the
    // join returns.
    worker_.request_stop();
    wake_.notify_all();
}

void ChanceWatcher::Ask(const GameState& state) {
    // Counted even when nothing can be shown, so that an answer still being worked out for an
    // earlier question is refused by Answered.
    ++asked_;
    const bool shown = state.PlayerCount >= 2 && !state.GameOver && strategy_.ChanceReady(state.ActiveRules);
    std::vector<strategy::Position> seats;
    if (shown) seats = strategy::SeatPositions(state);
    // A state in the middle of an operation is not asked about; the operation's end asks again.
    const bool whole = shown && std::all_of(seats.begin(), seats.end(), [](const strategy::Position& seat) {
                           return strategy::ValidateSeat(seat).empty();
                       });
    if (!whole) {
        {
            std::lock_guard lock(mutex_);
            waiting_.reset();
        }
        latest_.clear();
        latestPlays_.reset();
        emit Cleared();
        return;
    }
    {
        std::lock_guard lock(mutex_);
        // Players count from 1 and seats from 0: player 3 is seat 2.
        waiting_ = Question{asked_, std::move(seats), static_cast<std::size_t>(state.CurrentPlayer - 1)};
    }
    wake_.notify_one();
}

void ChanceWatcher::Work(std::stop_token stop) {
    std::unique_lock lock(mutex_);
    while (!stop.stop_requested()) {
        if (!wake_.wait(lock, stop, [this] { return waiting_.has_value(); })) return;
        Question question = std::move(*waiting_);
        waiting_.reset();
        // Released for the calculation, so that Ask can leave a newer question without waiting for
        // this one.
        lock.unlock();
        std::vector<double> chances;
        std::optional<Plays> plays;
        try {
            const strategy::Engine& engine = strategy_.Engine();
            chances = engine.ChancesToWin(question.seats, question.onTurn);
            const strategy::Position& turn = question.seats[question.onTurn];
            if (turn.throwsLeft < kThrowsPerTurn && strategy::Validate(turn).empty()) {
                // A keep of every die showing changes nothing, as the coach leaves it out.
                const auto offered = [&turn](std::vector<strategy::Choice> choices) {
                    std::erase_if(choices, [&turn](const strategy::Choice& c) {
                        return c.kind == strategy::Choice::Kind::Keep && c.keep == turn.dice;
                    });
                    return choices;
                };
                const std::vector<strategy::Choice> toWin =
                    offered(engine.AdviseToWin(question.seats, question.onTurn));
                const std::vector<strategy::Choice> forPoints = offered(engine.Advise(turn));
                if (!toWin.empty() && !forPoints.empty()) {
                    const strategy::Choice& best = forPoints.front();
                    const auto same = std::find_if(toWin.begin(), toWin.end(), [&best](const strategy::Choice& c) {
                        return c.kind == best.kind &&
                               (c.kind == strategy::Choice::Kind::Keep ? c.keep == best.keep : c.cell == best.cell);
                    });
                    // The chance of the points play is looked up in the other list, and is 0 when
                    // that list lacks it.
                    plays = Plays{best, same != toWin.end() ? same->value : 0.0, toWin.front(), toWin.front().value};
                }
            }
        } catch (const std::exception&) {
            // No memory for a distribution: nothing is shown for this question.
        }
        lock.lock();
        answeredNumber_ = question.number;
        answer_ = std::move(chances);
        answerPlays_ = plays;
        // Emitted with mutex_ held; Answered takes the same mutex, which works because it is
        // queued and not called here.
        emit WorkerAnswered(question.number, QPrivateSignal());
    }
}

void ChanceWatcher::Answered(unsigned long long question) {
    if (question != asked_) return;  // overtaken by a later question
    {
        std::lock_guard lock(mutex_);
        if (answeredNumber_ != question) return;
        latest_ = answer_;
        latestPlays_ = answerPlays_;
    }
    if (latest_.empty()) {
        emit Cleared();
    } else {
        emit Chances();
    }
}

}  // namespace velkaro
