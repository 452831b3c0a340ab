#include "window/strategy_service.h"

#include <QDir>
#include <QStandardPaths>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <exception>
#include <optional>
#include <system_error>
#include <thread>

namespace velkaro {
namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr auto kProgressInterval = std::chrono::milliseconds(100);
// Below this fraction the rate says too little about the time left.
constexpr double kEstimateFrom = 0.02;
// A quick estimate is small work: two threads make it in a fraction of a second and leave the
// other cores to the table.
constexpr int kQuickEstimateThreads = 2;

QString DefaultCacheFolder() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation))
        .filePath(QStringLiteral("velkaro"));
}

StrategyService::Preparer DefaultPreparer() {
    return [](strategy::Engine& engine, RuleSet rules, const strategy::ProgressFn& progress, std::stop_token stop) {
        return engine.Prepare(rules, progress, stop);
    };
}

}  // namespace

struct StrategyService::Job {
    unsigned long long id = 0;
    RuleSet rules = RuleSet::American;
    bool cancelled = false;  // GUI thread only
    SteadyClock::time_point started = SteadyClock::now();
    // Time since `started` of the last progress report sent, in SteadyClock ticks; shared by the
    // engine's threads.
    std::atomic<SteadyClock::rep> lastReport{-1};
    std::jthread thread;  // last: it stops and joins before the members it reads go
};

struct StrategyService::EstimateJob {
    RuleSet rules = RuleSet::American;
    // Written by the worker as its last act; read on the GUI thread only after joining it.
    std::shared_ptr<const strategy::QuickEstimate> made;
    std::jthread thread;  // last: it stops and joins before the members it writes go
};

StrategyService::StrategyService(QString cacheFolder, QObject* parent)
    : QObject(parent),
      cacheFolder_(cacheFolder.isEmpty() ? DefaultCacheFolder() : std::move(cacheFolder)),
      preparer_(DefaultPreparer()) {
    // A folder that cannot be made only means that the tables are computed again next time.
    QDir().mkpath(cacheFolder_);
    engine_ = std::make_unique<strategy::Engine>(std::filesystem::path(cacheFolder_.toStdString()));
    connect(this, &StrategyService::WorkerFinished, this, &StrategyService::Finished, Qt::QueuedConnection);
    connect(this, &StrategyService::WorkerProgress, this, &StrategyService::ReportProgress, Qt::QueuedConnection);
    connect(this, &StrategyService::WorkerEstimated, this, &StrategyService::EstimateMade, Qt::QueuedConnection);
    connect(this, &StrategyService::WorkerChance, this, &StrategyService::ChanceMade, Qt::QueuedConnection);
}

StrategyService::~StrategyService() {
    for (const auto& job : chanceJobs_) job->thread.request_stop();
    chanceJobs_.clear();
    for (const auto& job : estimateJobs_) job->thread.request_stop();
    estimateJobs_.clear();
    for (const auto& job : jobs_) job->thread.request_stop();
    jobs_.clear();  // joins every worker, before engine_ goes
}

strategy::Engine& StrategyService::Engine() { return *engine_; }

bool StrategyService::TableReady(RuleSet rules) const { return engine_->Ready(rules); }

bool StrategyService::Preparing(RuleSet rules) const {
    return std::any_of(jobs_.begin(), jobs_.end(),
                       [rules](const auto& job) { return job->rules == rules && !job->cancelled; });
}

void StrategyService::Request(RuleSet rules) {
    if (engine_->Ready(rules) || Preparing(rules)) return;
    Cancel();
    auto job = std::make_unique<Job>();
    Job* raw = job.get();
    raw->id = nextJob_++;
    raw->rules = rules;
    jobs_.push_back(std::move(job));
    const unsigned long long id = raw->id;
    // A copy: a later SetPreparer does not reach a worker already under way.
    const Preparer prepare = preparer_;
    const auto work = [this, raw, id, rules, prepare](std::stop_token stop) {
        const auto progress = [this, raw, id](double fraction) {
            const SteadyClock::duration now = SteadyClock::now() - raw->started;
            SteadyClock::rep last = raw->lastReport.load(std::memory_order_relaxed);
            if (last >= 0 && now - SteadyClock::duration(last) < kProgressInterval) return;
            if (!raw->lastReport.compare_exchange_strong(last, now.count(), std::memory_order_relaxed)) return;
            const double elapsed = std::chrono::duration_cast<std::chrono::duration<double>>(now).count();
            const double left = fraction >= kEstimateFrom ? elapsed * (1 - fraction) / fraction : -1;
            emit WorkerProgress(id, fraction, left, QPrivateSignal());
        };
        bool prepared = false;
        try {
            prepared = prepare(*engine_, rules, progress, stop);
        } catch (const std::exception&) {
            // No memory for the table, or no thread for the engine: the window learns of it
            // below, as of any table that was not prepared.
        }
        emit WorkerFinished(id, prepared, QPrivateSignal());
    };
    try {
        raw->thread = std::jthread(work);
    } catch (const std::system_error&) {
        // No thread to prepare it on: a failure, reported through the event loop as a worker's.
        QMetaObject::invokeMethod(
            this, [this, id] { Finished(id, false); }, Qt::QueuedConnection);
    }
}

void StrategyService::Cancel() {
    for (const auto& job : jobs_) {
        if (job->cancelled) continue;
        job->cancelled = true;
        job->thread.request_stop();
    }
}

void StrategyService::SetPreparer(Preparer preparer) { preparer_ = preparer ? std::move(preparer) : DefaultPreparer(); }

bool StrategyService::ChanceReady(RuleSet rules) const { return engine_->ChanceReady(rules); }

void StrategyService::RequestChance(RuleSet rules) {
    if (engine_->ChanceReady(rules) || !engine_->Ready(rules)) return;
    if (std::any_of(chanceJobs_.begin(), chanceJobs_.end(), [rules](const auto& job) { return job->rules == rules; }))
        return;
    auto job = std::make_unique<ChanceJob>();
    job->rules = rules;
    try {
        job->thread = std::jthread([this, rules](std::stop_token stop) {
            bool prepared = false;
            try {
                prepared = engine_->PrepareChance(rules, {}, stop);
            } catch (const std::exception&) {
                // No memory or no thread for it: the chance is not shown, nothing else changes.
            }
            emit WorkerChance(static_cast<int>(rules), prepared, QPrivateSignal());
        });
    } catch (const std::system_error&) {
        return;  // no thread: the chance stays unknown, as for a failure
    }
    chanceJobs_.push_back(std::move(job));
}

void StrategyService::ChanceMade(int number, bool prepared) {
    const auto rules = static_cast<RuleSet>(number);
    std::erase_if(chanceJobs_, [rules](const auto& job) { return job->rules == rules; });  // joins at once
    if (prepared) emit ChancePrepared(rules);
}

const strategy::QuickEstimate* StrategyService::Estimate(RuleSet rules) const {
    if (!IsValidRuleSet(static_cast<int>(rules))) return nullptr;
    return estimates_[static_cast<std::size_t>(rules)].get();
}

void StrategyService::RequestEstimate(RuleSet rules) {
    if (Estimate(rules) != nullptr || Estimating(rules)) return;
    auto job = std::make_unique<EstimateJob>();
    job->rules = rules;
    EstimateJob* raw = job.get();
    job->thread = std::jthread([this, raw, rules](std::stop_token stop) {
        std::optional<strategy::QuickEstimate> made = strategy::QuickEstimate::Make(rules, kQuickEstimateThreads, stop);
        if (!made) return;  // only when the service goes
        raw->made = std::make_shared<const strategy::QuickEstimate>(std::move(*made));
        emit WorkerEstimated(static_cast<int>(rules), QPrivateSignal());
    });
    estimateJobs_.push_back(std::move(job));
}

bool StrategyService::Estimating(RuleSet rules) const {
    return std::any_of(estimateJobs_.begin(), estimateJobs_.end(),
                       [rules](const auto& job) { return job->rules == rules; });
}

void StrategyService::EstimateMade(int number) {
    const auto rules = static_cast<RuleSet>(number);
    const auto job =
        std::find_if(estimateJobs_.begin(), estimateJobs_.end(), [rules](const auto& j) { return j->rules == rules; });
    if (job == estimateJobs_.end()) return;
    // The worker has signalled this as its last act, so the join returns at once; after it, what
    // the worker wrote is the GUI thread's to read.
    (*job)->thread.join();
    estimates_[static_cast<std::size_t>(rules)] = std::move((*job)->made);
    estimateJobs_.erase(job);
    emit EstimateReady(rules);
}

StrategyService::Job* StrategyService::Find(unsigned long long id) const {
    const auto found = std::find_if(jobs_.begin(), jobs_.end(), [id](const auto& job) { return job->id == id; });
    return found == jobs_.end() ? nullptr : found->get();
}

void StrategyService::ReportProgress(unsigned long long id, double fraction, double secondsLeft) {
    const Job* job = Find(id);
    if (job == nullptr || job->cancelled) return;
    emit Progress(job->rules, std::clamp(fraction, 0.0, 1.0), secondsLeft);
}

void StrategyService::Finished(unsigned long long id, bool prepared) {
    const Job* job = Find(id);
    if (job == nullptr) return;
    const RuleSet rules = job->rules;
    const bool cancelled = job->cancelled;
    // The worker has posted this as its last act, so the join returns at once.
    std::erase_if(jobs_, [job](const auto& held) { return held.get() == job; });
    // A cancelled computation that finished all the same has its table: it is ready either way.
    if (prepared) {
        emit Prepared(rules);
    } else if (!cancelled) {
        emit Failed(rules);
    }
}

}  // namespace velkaro
