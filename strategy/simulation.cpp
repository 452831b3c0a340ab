/*
 * Plays complete cards with a policy and averages their totals. PlayCard runs one game on its own
 * state, dice and clock, turning each Keep into holds and a new throw until a booking ends the
 * turn. PlayCards derives each seed from the game's number, so with a policy that answers alike
 * each time the totals do not depend on the thread count.
 */
#include "strategy/simulation.h"

#include <atomic>
#include <cmath>
#include <random>
#include <thread>

#include "game/checked_array.h"
#include "game/game.h"
#include "strategy/solver.h"

namespace velkaro::strategy {
namespace {

// The game seeds its source from the clock before every throw; these dice ignore that and
// follow their own seed.
class SeededDice final : public RandomSource {
public:
    explicit SeededDice(std::uint64_t seed) : engine_(seed) {}
    void Seed(std::uint32_t) override {}
    int Face() override { return std::uniform_int_distribution<int>(1, 6)(engine_); }

private:
    std::mt19937_64 engine_;
};

class StillClock final : public Clock {
public:
    std::int32_t MillisecondOfDayUtc() override { return 0; }
    std::string DateStamp() override { return "01-Jan-00"; }
};

}  // namespace

int PlayCard(RuleSet rules, const Policy& policy, std::uint64_t seed) {
    GameState state;
    state.SoundOn = false;
    state.HintsOn = false;
    QuietDisplay display;
    SeededDice dice(seed);
    StillClock clock;
    Game game(state, display, dice, clock);
    game.SetRules(rules);
    game.NewGame();
    while (!state.GameOver) {
        game.ThrowDice();
        for (;;) {
            const Choice choice = policy(PositionOf(state));
            if (choice.kind == Choice::Kind::Book) {
                VELKARO_CHECK(game.BookCategory(choice.cell.category, choice.cell.column),
                              "the policy books a free cell");
                break;
            }
            VELKARO_CHECK(state.ThrowsLeft[state.CurrentPlayer] > 0, "the policy keeps only while throws are left");
            // Counts down the dice still to hold: with 3 3 5 3 1 showing and two threes kept, the
            // first two threes are held and the third is released. Only a hold that differs is
            // toggled, since toggling a matching one would undo it.
            DiceCounts wanted = choice.keep;
            for (int die = 1; die <= state.DiceCount; ++die) {
                int& left = wanted[static_cast<std::size_t>(state.Dice[die])];
                const bool hold = left > 0;
                if (hold) --left;
                if (state.Held[die] != hold) game.ToggleHold(die);
            }
            for (int face = 1; face <= 6; ++face)
                VELKARO_CHECK(wanted[static_cast<std::size_t>(face)] == 0, "the policy keeps dice that are showing");
            game.ThrowDice();
        }
    }
    return rules == RuleSet::Triple ? state.TripleGrandTotal[1] : state.CardTotal[1];
}

SampleMean PlayCards(RuleSet rules, const Policy& policy, int games, std::uint64_t first, int threads) {
    std::vector<int> totals(static_cast<std::size_t>(games));
    std::atomic<int> next{0};
    auto work = [&] {
        // Each game number is handed out once, so workers write separate elements and need no
        // lock.
        for (int g; (g = next.fetch_add(1)) < games;)
            totals[static_cast<std::size_t>(g)] = PlayCard(rules, policy, first + static_cast<std::uint64_t>(g));
    };
    {
        // Leaving this block joins the threads, so the totals are complete before they are summed;
        // the calling thread is itself one worker.
        std::vector<std::jthread> pool;
        const int count = std::min(WorkerCount(threads), games);
        for (int t = 1; t < count; ++t) pool.emplace_back(work);
        work();
    }
    SampleMean s;
    s.games = games;
    double sum = 0;
    for (int t : totals) sum += t;
    s.mean = games > 0 ? sum / games : 0;
    double squares = 0;
    for (int t : totals) squares += (t - s.mean) * (t - s.mean);
    // Sample variance over the number of games: totals 200 and 240 give squares 800, 800 / 1 / 2 =
    // 400, an error of 20.
    if (games > 1) s.standardError = std::sqrt(squares / (games - 1) / games);
    return s;
}

}  // namespace velkaro::strategy
