#include "window/strategy_service.h"

#include <QDir>
#include <QStandardPaths>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <optional>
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

}  // namespace

struct StrategyService::Job {
    unsigned long long id = 0;
    RuleSet rules = RuleSet::American;
    bool cancelled = false;  // GUI thread only
    SteadyClock::time_point started = SteadyClock::now();
    // Nanoseconds since `started` of the last progress report sent; shared by the engine's threads.
    std::atomic<long long> lastReport{-1};
    std::jthread thread;  // last: it stops and joins before the members it reads go
};

struct StrategyService::EstimateJob {
    RuleSet rules = RuleSet::American;
    std::jthread thread;
};

StrategyService::StrategyService(QString cacheFolder, QObject* parent)
    : QObject(parent), cacheFolder_(cacheFolder.isEmpty() ? DefaultCacheFolder() : std::move(cacheFolder)) {
    // A folder that cannot be made only means that the tables are computed again next time.
    QDir().mkpath(cacheFolder_);
    engine_ = std::make_unique<strategy::Engine>(std::filesystem::path(cacheFolder_.toStdString()));
    connect(this, &StrategyService::WorkerFinished, this, &StrategyService::Finished, Qt::QueuedConnection);
    connect(this, &StrategyService::WorkerProgress, this, &StrategyService::ReportProgress, Qt::QueuedConnection);
}

StrategyService::~StrategyService() {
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
    Preparation prepare = preparation_;
    raw->thread = std::jthread([this, raw, id, rules, prepare](std::stop_token stop) {
        const auto progress = [this, raw, id](double fraction) {
            const long long now = (SteadyClock::now() - raw->started).count();
            long long last = raw->lastReport.load(std::memory_order_relaxed);
            const long long interval = std::chrono::nanoseconds(kProgressInterval).count();
            if (last >= 0 && now - last < interval) return;
            if (!raw->lastReport.compare_exchange_strong(last, now, std::memory_order_relaxed)) return;
            const double elapsed = std::chrono::duration<double>(std::chrono::nanoseconds(now)).count();
            const double left = fraction >= kEstimateFrom ? elapsed * (1 - fraction) / fraction : -1;
            emit WorkerProgress(id, fraction, left, QPrivateSignal());
        };
        const bool prepared =
            prepare ? prepare(*engine_, rules, progress, stop) : engine_->Prepare(rules, progress, stop);
        emit WorkerFinished(id, prepared, QPrivateSignal());
    });
}

void StrategyService::Cancel() {
    for (const auto& job : jobs_) {
        if (job->cancelled) continue;
        job->cancelled = true;
        job->thread.request_stop();
    }
}

void StrategyService::SetPreparation(Preparation preparation) { preparation_ = std::move(preparation); }

const strategy::QuickEstimate* StrategyService::Estimate(RuleSet rules) const {
    if (!IsValidRuleSet(static_cast<int>(rules))) return nullptr;
    return estimates_[static_cast<std::size_t>(rules)].get();
}

void StrategyService::RequestEstimate(RuleSet rules) {
    if (Estimate(rules) != nullptr) return;
    if (std::any_of(estimateJobs_.begin(), estimateJobs_.end(),
                    [rules](const auto& job) { return job->rules == rules; }))
        return;
    auto job = std::make_unique<EstimateJob>();
    job->rules = rules;
    job->thread = std::jthread([this, rules](std::stop_token stop) {
        std::optional<strategy::QuickEstimate> made = strategy::QuickEstimate::Make(rules, kQuickEstimateThreads, stop);
        if (!made) return;  // only when the service goes
        auto estimate = std::make_shared<const strategy::QuickEstimate>(std::move(*made));
        QMetaObject::invokeMethod(
            this, [this, rules, estimate] { EstimateMade(rules, estimate); }, Qt::QueuedConnection);
    });
    estimateJobs_.push_back(std::move(job));
}

void StrategyService::EstimateMade(RuleSet rules, std::shared_ptr<const strategy::QuickEstimate> estimate) {
    estimates_[static_cast<std::size_t>(rules)] = std::move(estimate);
    // The worker has posted this as its last act, so the join returns at once.
    std::erase_if(estimateJobs_, [rules](const auto& job) { return job->rules == rules; });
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
