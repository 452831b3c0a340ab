#pragma once
// Every seat's chance to win, worked out off the GUI thread after each change of the game, for
// the windows that show it. Only the latest question counts: one asked while the worker is busy
// replaces any that waits, and an answer to a question that a later one has overtaken is
// dropped.

#include <QObject>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "game/game_state.h"
#include "strategy/strategy.h"

namespace velkaro {

class StrategyService;

class ChanceWatcher : public QObject {
    Q_OBJECT
public:
    // `strategy` must outlive the watcher.
    explicit ChanceWatcher(StrategyService& strategy, QObject* parent = nullptr);
    ~ChanceWatcher() override;  // stops and joins the worker

    // Asks for the chances of `state` as it stands: Chances follows, or Cleared at once when
    // there is nothing to show (fewer than two seats, the game over, or the chance of its rule
    // set not ready).
    void Ask(const GameState& state);

    // The chances of the latest question, by seat - 1; empty when there is none.
    const std::vector<double>& Latest() const { return latest_; }

    // After a throw, the seat on turn's play best for its expected total and its play best to
    // win, each with the chance to win that it leads to (the same choice when they agree).
    struct Plays {
        strategy::Choice forPoints;
        double forPointsChance = 0;
        strategy::Choice toWin;
        double toWinChance = 0;
    };
    // The plays of the latest question; none before the seat on turn has thrown.
    const std::optional<Plays>& LatestPlays() const { return latestPlays_; }

signals:
    // The chances of the latest question are known (Latest).
    void Chances();
    // There is nothing to show for the latest question.
    void Cleared();

    // From the worker, queued to Answered.
    void WorkerAnswered(unsigned long long question, QPrivateSignal);

private:
    struct Question {
        unsigned long long number = 0;
        std::vector<strategy::Position> seats;
        std::size_t onTurn = 0;
    };
    void Work(std::stop_token stop);
    void Answered(unsigned long long question);

    StrategyService& strategy_;
    std::vector<double> latest_;
    std::optional<Plays> latestPlays_;
    unsigned long long asked_ = 0;  // the latest question's number; GUI thread

    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::optional<Question> waiting_;        // under mutex_
    unsigned long long answeredNumber_ = 0;  // under mutex_
    std::vector<double> answer_;             // under mutex_
    std::optional<Plays> answerPlays_;       // under mutex_
    std::jthread worker_;                    // last: joined before the members it uses go
};

}  // namespace velkaro
