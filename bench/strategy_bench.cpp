// The strategy engine's figures, printed (nothing is asserted): per rule set the wall and CPU
// time of the whole table on all cores and on two threads with the peak memory of that
// computation, the cache file's size and load time, the time of one query (every choice of a
// position), and the mean of simulated games with its standard error; under Triple also the
// "column by column" policy's mean. Then the quick estimate that a computer plays by until the
// table is ready: on two cores, the time from a new game to its first choice (the estimate made
// and the first thrown position advised), alone and beside the table's computation on two
// threads, and the mean of simulated games played by it.
//
//   strategy_bench [RULES...]     (default: all five)

#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <thread>
#include <vector>

#include "strategy/cache.h"
#include "strategy/names.h"
#include "strategy/quick_estimate.h"
#include "strategy/rule_table.h"
#include "strategy/simulation.h"
#include "strategy/strategy.h"
#include "strategy/triple_policy.h"

namespace {

using namespace velkaro;
using namespace velkaro::strategy;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

double CpuSeconds(const rusage& u) {
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// The table computed in a child process, so that its peak memory is its own.
void SolveInChild(RuleSet rules, int threads) {
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        Engine engine({}, threads);
        const auto start = Clock::now();
        engine.Prepare(rules);
        const double wall = Seconds(start);
        rusage self{};
        getrusage(RUSAGE_SELF, &self);
        std::printf("  solve  %2d threads: wall %7.3f s  cpu %8.3f s  peak %7.1f MiB  start %.6f\n", threads, wall,
                    CpuSeconds(self), self.ru_maxrss / 1024.0, engine.StartValue(rules));
        std::fflush(stdout);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
}

// The first thrown position of a new card, from a fixed seed.
Position FirstThrow(RuleSet rules) {
    Position p;
    p.rules = rules;
    for (int column = 1; column <= InfoOf(rules).columns; ++column)
        for (int c = 0; c < kCategoryCount; ++c)
            p.free[static_cast<std::size_t>(column - 1)][static_cast<std::size_t>(c)] =
                OnCard(rules, static_cast<Category>(c));
    p.throwsLeft = 2;
    std::mt19937 faces(2026);
    for (int die = 0; die < InfoOf(rules).diceCount; ++die) ++p.dice[1 + faces() % 6];
    return p;
}

// A computer's first choice by the quick estimate, in a child process held to two cores (a
// machine of two cores): alone, and with the table computed on two threads at the same time.
void FirstChoiceOnTwoCores(RuleSet rules) {
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        cpu_set_t allowed;
        CPU_ZERO(&allowed);
        sched_getaffinity(0, sizeof allowed, &allowed);
        cpu_set_t two;
        CPU_ZERO(&two);
        for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < 2; ++cpu)
            if (CPU_ISSET(cpu, &allowed)) CPU_SET(cpu, &two), ++taken;
        sched_setaffinity(0, sizeof two, &two);
        const Position first = FirstThrow(rules);
        const auto firstChoice = [&] {
            const auto start = Clock::now();
            const auto estimate = QuickEstimate::Make(rules, 2);
            const double made = Seconds(start);
            const std::size_t choices = estimate->Advise(first).size();
            const double chosen = Seconds(start);
            if (choices == 0) std::abort();
            return std::pair{made, chosen};
        };
        const auto [madeAlone, alone] = firstChoice();
        Engine engine({}, 2);
        std::jthread table([&](std::stop_token stop) { engine.Prepare(rules, {}, stop); });
        const auto [madeBeside, beside] = firstChoice();
        table.request_stop();
        std::printf(
            "  first choice on 2 cores by the quick estimate: %.3f s (made in %.3f s); beside the table's "
            "computation %.3f s (made in %.3f s)\n",
            alone, madeAlone, beside, madeBeside);
        std::fflush(stdout);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
}

int GamesFor(RuleSet rules) {
    switch (rules) {
        case RuleSet::Maxi:
            return 40000;
        case RuleSet::Triple:
            return 20000;
        default:
            return 100000;
    }
}

void Bench(RuleSet rules, const fs::path& cache) {
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    std::printf("%s\n", std::string(RuleSetName(rules)).c_str());
    SolveInChild(rules, cores);
    SolveInChild(rules, 2);

    // Into the cache, then loaded by a new engine.
    {
        Engine writer(cache);
        writer.Prepare(rules);
    }
    std::uintmax_t bytes = 0;
    for (int column = 0; column <= kTripleColumns; ++column) {
        std::error_code error;
        const auto size = fs::file_size(CacheFileOf(cache, rules, column), error);
        if (!error) bytes += size;
    }
    Engine engine(cache);
    const auto loadStart = Clock::now();
    engine.Prepare(rules);
    const double load = Seconds(loadStart);
    std::printf("  cache  %.1f MiB, loaded in %.3f s\n", bytes / 1048576.0, load);

    // Queries: the positions of a few games, each answered in full.
    std::vector<double> times;
    const Policy timed = [&](const Position& p) {
        const auto start = Clock::now();
        auto choices = engine.Advise(p);
        times.push_back(Seconds(start));
        return choices.front();
    };
    for (int g = 0; g < 5; ++g) PlayCard(rules, timed, 1000 + g);
    double sum = 0, worst = 0;
    for (double t : times) sum += t, worst = std::max(worst, t);
    std::printf("  query  mean %.3f ms, worst %.3f ms over %zu positions\n", 1e3 * sum / times.size(), 1e3 * worst,
                times.size());

    const int games = GamesFor(rules);
    const auto playStart = Clock::now();
    const SampleMean best = PlayCards(
        rules, [&](const Position& p) { return engine.Advise(p).front(); }, games);
    std::printf("  games  %d with the engine: mean %.3f +- %.3f (start value %.6f; %.1f s)\n", best.games, best.mean,
                best.standardError, engine.StartValue(rules), Seconds(playStart));
    if (rules == RuleSet::Triple) {
        const auto policy = MakeTriplePolicy(cache, 0, {}, {});
        const SampleMean column = PlayCards(
            rules, [&](const Position& p) { return ColumnByColumnChoices(*policy, p).front(); }, games);
        std::printf("  games  %d column by column: mean %.3f +- %.3f\n", column.games, column.mean,
                    column.standardError);
    }

    FirstChoiceOnTwoCores(rules);
    const auto estimate = QuickEstimate::Make(rules, 0);
    const int estimateGames = rules == RuleSet::Maxi || rules == RuleSet::Triple ? 4000 : 8000;
    const auto quickStart = Clock::now();
    const SampleMean quick = PlayCards(
        rules, [&](const Position& p) { return estimate->Advise(p).front(); }, estimateGames);
    std::printf(
        "  games  %d with the quick estimate: mean %.3f +- %.3f, %.3f below the engine's (its start value "
        "%.3f; %.1f s)\n",
        quick.games, quick.mean, quick.standardError, best.mean - quick.mean, estimate->StartValue(),
        Seconds(quickStart));
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<RuleSet> rules;
    for (int i = 1; i < argc; ++i) {
        const auto r = RuleSetNamed(argv[i]);
        if (!r) {
            std::fprintf(stderr, "strategy_bench: unknown rule set '%s'\n", argv[i]);
            return 2;
        }
        rules.push_back(*r);
    }
    if (rules.empty()) rules = {RuleSet::American, RuleSet::Swedish, RuleSet::Kismet, RuleSet::Maxi, RuleSet::Triple};
    const fs::path cache = fs::temp_directory_path() / ("velkaro-strategy-bench-" + std::to_string(getpid()));
    std::printf("strategy engine, %u cores\n", std::thread::hardware_concurrency());
    for (RuleSet r : rules) Bench(r, cache);
    fs::remove_all(cache);
    return 0;
}
