// The chance to win, measured (nothing is asserted):
//   tables       per rule set the spread tables that the chance adds: wall and CPU time and the
//                peak memory of the process while they are computed (table first, then the
//                spreads, in a child of its own), on 15 and on 2 threads, and their size;
//   queries      on 2 cores: loading from the cache, the first chance of a new game of 2 and 6
//                seats, and every later query of simulated games (after each throw and each
//                booking): mean, 99th percentile and most;
//   calibration  games of expert seats (2 and 4 players): at the start of every turn each
//                seat's chance, binned by deciles, with the observed share of wins (a tie of m
//                seats 1/m each) beside the mean chance;
//   master       Master against Expert: two-player games (the seats alternating who starts)
//                and three-player games (Master against two experts, its seat rotating):
//                Master's share of wins with its 95 % interval, and the mean totals.
//
//   chance_bench [--games N] [--master-games N] [--american-master-games N] [--threads N]
//                [PART...] [RULES...]
// Defaults: the full counts (100,000 calibration games per rule set and player count,
// 100,000 two-player American master games, 20,000 for every other case), every part, every
// rule set.

#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "game/game.h"
#include "game/move.h"
#include "players/computer_seat.h"
#include "strategy/names.h"
#include "strategy/strategy.h"

namespace {

using namespace velkaro;
using namespace velkaro::strategy;
namespace fs = std::filesystem;
using Steady = std::chrono::steady_clock;

double Seconds(Steady::time_point since) { return std::chrono::duration<double>(Steady::now() - since).count(); }

double CpuSeconds(const rusage& u) {
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

class SeededDice final : public RandomSource {
public:
    explicit SeededDice(std::uint64_t seed) : engine_(seed) {}
    void Seed(std::uint32_t) override {}
    int Face() override { return std::uniform_int_distribution<int>(1, 6)(engine_); }

private:
    std::mt19937_64 engine_;
};

class StillClock final : public velkaro::Clock {
public:
    std::int32_t MillisecondOfDayUtc() override { return 0; }
    std::string DateStamp() override { return "01-Jan-00"; }
};

int TotalOf(const GameState& s, int player) {
    return s.ActiveRules == RuleSet::Triple ? s.TripleGrandTotal[player] : s.CardTotal[player];
}

struct Played {
    std::vector<int> totals;
    std::vector<double> wins;  // the share of the first place of each seat
};

// One game of `kinds.size()` computer seats through the game's own operations. `turnStart` is
// called before every turn's first throw, `moved` after every throw and booking.
template <typename TurnStart, typename Moved>
Played PlayGame(const Engine& engine, RuleSet rules, const std::vector<SeatKind>& kinds, std::uint64_t seed,
                TurnStart&& turnStart, Moved&& moved) {
    GameState state;
    state.SoundOn = false;
    state.HintsOn = false;
    state.PlayerCount = static_cast<int>(kinds.size());
    for (std::size_t i = 0; i < kinds.size(); ++i) state.Seats[static_cast<int>(i) + 1] = kinds[i];
    QuietDisplay display;
    SeededDice dice(seed);
    StillClock clock;
    Game game(state, display, dice, clock);
    game.SetRules(rules);
    game.NewGame();
    std::vector<players::ComputerSeat> seats;
    for (std::size_t i = 0; i < kinds.size(); ++i)
        seats.emplace_back(kinds[i], static_cast<std::uint32_t>(seed * 7 + i));
    const players::Advice advice = players::AdviceOf(engine);
    const players::ToWinAdvice toWin = players::ToWinAdviceOf(engine);
    while (!state.GameOver) {
        if (!state.Thrown) turnStart(state);
        const Move move = seats[static_cast<std::size_t>(state.CurrentPlayer - 1)].NextMove(state, advice, toWin);
        switch (move.kind) {
            case Move::Kind::Throw:
                game.ThrowDice();
                moved(state);
                break;
            case Move::Kind::Hold:
            case Move::Kind::Free:
                game.ToggleHold(move.die);
                break;
            case Move::Kind::Book:
                game.BookCategory(move.cell.category, move.cell.column);
                if (!state.GameOver) moved(state);
                break;
            case Move::Kind::Undo:
                break;  // a computer seat never undoes
        }
    }
    Played played;
    for (int p = 1; p <= state.PlayerCount; ++p) played.totals.push_back(TotalOf(state, p));
    const int best = *std::max_element(played.totals.begin(), played.totals.end());
    const auto winners = static_cast<double>(std::count(played.totals.begin(), played.totals.end(), best));
    for (int t : played.totals) played.wins.push_back(t == best ? 1 / winners : 0.0);
    return played;
}

template <typename Work>
void Parallel(int games, int threads, Work&& work) {
    std::atomic<int> next{0};
    auto run = [&] {
        for (int g; (g = next.fetch_add(1)) < games;) work(g);
    };
    std::vector<std::jthread> pool;
    for (int t = 1; t < threads; ++t) pool.emplace_back(run);
    run();
}

void PinToCores(int cores) {
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int c = 0; c < cores; ++c) CPU_SET(c, &set);
    sched_setaffinity(0, sizeof set, &set);
}

// The spread tables computed in a child process (the table loaded or computed first), so that
// the peak memory is that of this computation.
void TablesInChild(RuleSet rules, int threads) {
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        const fs::path folder = fs::temp_directory_path() / ("velkaro-chance-bench-" + std::to_string(getpid()));
        fs::remove_all(folder);
        Engine engine(folder, threads);
        const auto tableStart = Steady::now();
        engine.Prepare(rules);
        const double tableWall = Seconds(tableStart);
        rusage before{};
        getrusage(RUSAGE_SELF, &before);
        const auto start = Steady::now();
        engine.PrepareChance(rules);
        const double wall = Seconds(start);
        rusage after{};
        getrusage(RUSAGE_SELF, &after);
        std::uintmax_t bytes = 0;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(folder, error))
            if (entry.path().filename().string().find("-spread") != std::string::npos) bytes += entry.file_size();
        std::printf(
            "  spreads %2d threads: wall %7.3f s  cpu %8.3f s  (table %6.3f s)  peak %7.1f MiB  size %6.1f MiB\n",
            threads, wall, CpuSeconds(after) - CpuSeconds(before), tableWall, after.ru_maxrss / 1024.0,
            bytes / 1048576.0);
        std::fflush(stdout);
        fs::remove_all(folder);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
}

void Tables(RuleSet rules) {
    TablesInChild(rules, 15);
    TablesInChild(rules, 2);
}

double Percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(q * static_cast<double>(v.size() - 1))];
}

// On two cores, in a child: the chance loaded from the cache, the first chance of new games,
// and the queries of simulated games.
void Queries(RuleSet rules, const fs::path& cache, int games) {
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        PinToCores(2);
        Engine engine(cache, 2);
        engine.Prepare(rules);
        auto start = Steady::now();
        engine.PrepareChance(rules);
        const double load = Seconds(start);
        Position fresh;
        fresh.rules = rules;
        for (int column = 1; column <= InfoOf(rules).columns; ++column)
            for (int c = 0; c < kCategoryCount; ++c)
                fresh.free[static_cast<std::size_t>(column - 1)][static_cast<std::size_t>(c)] =
                    rules == RuleSet::Triple ? HasTripleRow(static_cast<Category>(c))
                                             : OnCard(rules, static_cast<Category>(c));
        start = Steady::now();
        engine.ChancesToWin({fresh, fresh}, 0);
        const double first2 = Seconds(start);
        start = Steady::now();
        engine.ChancesToWin(std::vector<Position>(6, fresh), 0);
        const double first6 = Seconds(start);
        std::vector<double> times;
        for (int g = 0; g < games; ++g) {
            const auto query = [&](const GameState& state) {
                const auto t = Steady::now();
                engine.ChancesToWin(SeatPositions(state), static_cast<std::size_t>(state.CurrentPlayer - 1));
                times.push_back(Seconds(t) * 1000);
            };
            PlayGame(
                engine, rules, {SeatKind::Expert, SeatKind::Expert, SeatKind::Expert}, 900000 + g,
                [](const GameState&) {}, query);
        }
        double mean = 0;
        for (double t : times) mean += t;
        mean /= std::max<std::size_t>(1, times.size());
        std::printf(
            "  queries on 2 cores: cache load %.3f s, first chance of a new game %.1f ms (2 seats) %.1f ms (6 seats);"
            " %zu queries of %d three-seat games: mean %.2f ms, 99%% %.2f ms, most %.2f ms\n",
            load, first2 * 1000, first6 * 1000, times.size(), games, mean, Percentile(times, 0.99),
            times.empty() ? 0 : *std::max_element(times.begin(), times.end()));
        std::fflush(stdout);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
}

void Calibration(const Engine& engine, RuleSet rules, int players, int games, int threads) {
    struct Bin {
        double predicted = 0;
        double won = 0;
        long count = 0;
    };
    std::vector<Bin> bins(10);
    std::mutex mutex;
    const auto start = Steady::now();
    Parallel(games, threads, [&](int g) {
        std::vector<std::pair<std::size_t, double>> predictions;  // seat, chance
        const Played played = PlayGame(
            engine, rules, std::vector<SeatKind>(static_cast<std::size_t>(players), SeatKind::Expert),
            1000000ULL * static_cast<std::uint64_t>(players) + static_cast<std::uint64_t>(g),
            [&](const GameState& state) {
                const std::vector<double> chances =
                    engine.ChancesToWin(SeatPositions(state), static_cast<std::size_t>(state.CurrentPlayer - 1));
                for (std::size_t i = 0; i < chances.size(); ++i) predictions.emplace_back(i, chances[i]);
            },
            [](const GameState&) {});
        std::lock_guard lock(mutex);
        for (const auto& [seat, chance] : predictions) {
            Bin& b = bins[static_cast<std::size_t>(std::min(9, static_cast<int>(chance * 10)))];
            b.predicted += chance;
            b.won += played.wins[seat];
            ++b.count;
        }
    });
    std::printf(
        "  calibration, %d players, %d games (%.0f s): decile  predictions  mean chance  observed  difference\n",
        players, games, Seconds(start));
    for (std::size_t d = 0; d < bins.size(); ++d) {
        const Bin& b = bins[d];
        if (b.count == 0) continue;
        const double predicted = b.predicted / static_cast<double>(b.count);
        const double observed = b.won / static_cast<double>(b.count);
        std::printf("    %.1f-%.1f  %10ld  %10.4f  %9.4f  %+8.2f pp%s\n", d / 10.0, (d + 1) / 10.0, b.count, predicted,
                    observed, (observed - predicted) * 100, b.count >= 1000 ? "" : "  (fewer than 1,000)");
    }
    std::fflush(stdout);
}

void Master(const Engine& engine, RuleSet rules, int players, int games, int threads) {
    double masterWins = 0;
    double masterSquares = 0;
    double masterTotal = 0;
    double expertTotal = 0;
    std::mutex mutex;
    const auto start = Steady::now();
    Parallel(games, threads, [&](int g) {
        std::vector<SeatKind> kinds(static_cast<std::size_t>(players), SeatKind::Expert);
        const auto master = static_cast<std::size_t>(g % players);
        kinds[master] = SeatKind::Master;
        const Played played = PlayGame(
            engine, rules, kinds, 5000000ULL * static_cast<std::uint64_t>(players) + static_cast<std::uint64_t>(g),
            [](const GameState&) {}, [](const GameState&) {});
        std::lock_guard lock(mutex);
        masterWins += played.wins[master];
        masterSquares += played.wins[master] * played.wins[master];
        masterTotal += played.totals[master];
        for (std::size_t i = 0; i < played.totals.size(); ++i)
            if (i != master) expertTotal += played.totals[i] / static_cast<double>(players - 1);
    });
    const double n = games;
    const double share = masterWins / n;
    const double deviation = std::sqrt(std::max(0.0, masterSquares / n - share * share));
    const double half = 1.96 * deviation / std::sqrt(n);
    std::printf(
        "  master against %s, %d games (%.0f s): master's share of wins %.4f (95%% %.4f..%.4f, even %.4f);"
        " mean totals master %.2f, expert %.2f\n",
        players == 2 ? "an expert" : "two experts", games, Seconds(start), share, share - half, share + half,
        1.0 / players, masterTotal / n, expertTotal / n);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    int games = 100000;
    int masterGames = 20000;
    int americanMasterGames = 100000;
    int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::string> parts;
    std::vector<RuleSet> rules;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto number = [&](int& out) {
            if (i + 1 < argc) out = std::atoi(argv[++i]);
        };
        if (a == "--games")
            number(games);
        else if (a == "--master-games")
            number(masterGames);
        else if (a == "--american-master-games")
            number(americanMasterGames);
        else if (a == "--threads")
            number(threads);
        else if (a == "tables" || a == "queries" || a == "calibration" || a == "master")
            parts.push_back(a);
        else if (const auto r = RuleSetNamed(a))
            rules.push_back(*r);
        else {
            std::fprintf(stderr, "chance_bench: unknown argument %s\n", a.c_str());
            return 2;
        }
    }
    if (parts.empty()) parts = {"tables", "queries", "calibration", "master"};
    if (rules.empty()) rules = {RuleSet::Swedish, RuleSet::American, RuleSet::Kismet, RuleSet::Maxi, RuleSet::Triple};
    auto wanted = [&](const char* part) { return std::find(parts.begin(), parts.end(), part) != parts.end(); };
    const fs::path cache = fs::temp_directory_path() / "velkaro-chance-bench-cache";
    for (RuleSet r : rules) {
        std::printf("%s\n", std::string(RuleSetName(r)).c_str());
        std::fflush(stdout);
        if (wanted("tables")) Tables(r);
        {
            Engine warm(cache, threads);
            warm.PrepareChance(r);
        }
        if (wanted("queries")) Queries(r, cache, 20);
        if (!wanted("calibration") && !wanted("master")) continue;
        Engine engine(cache, threads);
        engine.PrepareChance(r);
        if (wanted("calibration")) {
            Calibration(engine, r, 2, games, threads);
            Calibration(engine, r, 4, games, threads);
        }
        if (wanted("master")) {
            Master(engine, r, 2, r == RuleSet::American ? americanMasterGames : masterGames, threads);
            Master(engine, r, 3, masterGames, threads);
        }
    }
    return 0;
}
