#pragma once
// The window's one strategy engine, shared by everything in the window that asks for advice.
// Created at its first use, never at start-up.
//
// One table is prepared at a time: a request for another rule set cancels the computation under
// way (its work is dropped; if it had already reached the cache, the next request loads it from
// there). The window only ever needs the table of the rule set in force, and a cancelled
// computation gives the cores back at once instead of competing with the one now needed. A
// cancelled worker winds down on its own thread; nobody waits for it except the destructor.

#include <QObject>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <stop_token>
#include <thread>
#include <vector>

#include "game/rules.h"
#include "strategy/quick_estimate.h"
#include "strategy/strategy.h"

namespace velkaro {

// The window's one strategy engine: tables are prepared on a worker thread at first use; results
// and progress reach the GUI thread through queued signals.
class StrategyService : public QObject {
    Q_OBJECT
public:
    // What a worker runs to prepare a table: Engine::Prepare, unless a test gives another
    // (SetPreparer).
    // An exception that it throws (memory or a thread that could not be had) is a failure.
    using Preparer = std::function<bool(strategy::Engine& engine, RuleSet rules, const strategy::ProgressFn& progress,
                                        std::stop_token stop)>;

    // cacheFolder empty: QStandardPaths::writableLocation(GenericCacheLocation) + "/velkaro".
    explicit StrategyService(QString cacheFolder = {}, QObject* parent = nullptr);
    ~StrategyService() override;  // cancels any computation and joins its thread

    strategy::Engine& Engine();

    bool TableReady(RuleSet rules) const;
    // Whether a computation of `rules` is under way (requested, not cancelled, not finished).
    bool Preparing(RuleSet rules) const;
    // Starts preparing the table of `rules` on a worker unless it is ready or under way. Never
    // blocks. A computation of another rule set under way is cancelled.
    void Request(RuleSet rules);
    // Cancels the computation under way, if any, without waiting for its thread.
    void Cancel();

    // Whether each seat's chance to win can be asked of Engine() for `rules` (ChancesToWin).
    bool ChanceReady(RuleSet rules) const;
    // Starts preparing the chance to win of `rules` on a worker (Engine::PrepareChance: the
    // spreads of the points to come, from the cache or computed) unless it is ready or under way.
    // Never blocks; ChancePrepared follows. Asked only once the table is ready (Prepared).
    void RequestChance(RuleSet rules);

    // The quick estimate of `rules`, or null until it is made.
    const strategy::QuickEstimate* Estimate(RuleSet rules) const;
    // Starts making the quick estimate of `rules` on a worker unless it is made or under way.
    // Never blocks; EstimateReady follows.
    void RequestEstimate(RuleSet rules);
    // Whether an estimate of `rules` is under way: requested, and its EstimateReady not yet sent.
    bool Estimating(RuleSet rules) const;

    // How the requests after the call prepare a table (empty: Engine::Prepare). Tests give one
    // that holds the preparation back or fails.
    void SetPreparer(Preparer preparer);

signals:
    // While a table is computed, at most ten times a second. secondsLeft is an estimate from the
    // rate so far, negative while there is too little to go on.
    void Progress(velkaro::RuleSet rules, double fraction, double secondsLeft);
    // The table of `rules` is ready: Engine().Advise answers for it at once.
    void Prepared(velkaro::RuleSet rules);
    // The table of `rules` could not be prepared (no memory for it, no thread to compute it on)
    // and the request was not cancelled; a later request tries again.
    void Failed(velkaro::RuleSet rules);
    // The quick estimate of `rules` is made: Estimate answers for it.
    void EstimateReady(velkaro::RuleSet rules);
    // The chance to win of `rules` can be asked (ChanceReady).
    void ChancePrepared(velkaro::RuleSet rules);

    // From a table's worker, queued to Finished and ReportProgress on the GUI thread. Qt copies the
    // arguments into the event it queues; nothing of the worker's own is handed over.
    void WorkerFinished(unsigned long long id, bool prepared, QPrivateSignal);
    void WorkerProgress(unsigned long long id, double fraction, double secondsLeft, QPrivateSignal);
    // From an estimate's worker, queued to EstimateMade: its estimate is in its job. The rule set
    // goes as its number, a type whose copy into the queued event is Qt's own code.
    void WorkerEstimated(int rules, QPrivateSignal);
    // From a chance worker, queued to ChanceMade.
    void WorkerChance(int rules, bool prepared, QPrivateSignal);

private:
    struct Job;
    struct EstimateJob;
    Job* Find(unsigned long long id) const;
    void Finished(unsigned long long id, bool prepared);
    void ReportProgress(unsigned long long id, double fraction, double secondsLeft);
    void EstimateMade(int number);
    void ChanceMade(int number, bool prepared);

    QString cacheFolder_;
    Preparer preparer_;
    std::unique_ptr<strategy::Engine> engine_;
    std::array<std::shared_ptr<const strategy::QuickEstimate>, kRuleSetCount> estimates_;
    // Estimates under way, at most one per rule set; joined by the destructor.
    std::vector<std::unique_ptr<EstimateJob>> estimateJobs_;
    // Chance preparations under way, at most one per rule set; joined by the destructor.
    struct ChanceJob {
        RuleSet rules = RuleSet::American;
        std::jthread thread;
    };
    std::vector<std::unique_ptr<ChanceJob>> chanceJobs_;
    // Workers not yet joined; at most one of them is not cancelled. Declared after engine_, so
    // that the workers are gone before the engine they use.
    std::vector<std::unique_ptr<Job>> jobs_;
    unsigned long long nextJob_ = 1;
};

}  // namespace velkaro
