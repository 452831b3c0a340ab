/*
 * Lets a test run the game without windows, chance or real time. What the game sends out collects
 * in public fields that the test reads afterwards, and what the game asks for comes from queues or
 * values that the test fills beforehand. Queues are used up from the front and have a fixed answer
 * for when they are empty, so a test sets up only what it cares about. FreshState supplies the
 * state to start from.
 */
#pragma once
// Test doubles for the game's outside: a display that records every call, dice that come from
// a script, and a clock that stands still.

#include <deque>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "game/display.h"
#include "game/game_state.h"
#include "game/services.h"

namespace velkaro::testing {

// The order of events is kept in `calls`, but only for the card, hints, players' window and high
// scores. Dice pictures, enabled flags and sounds go to their own fields and leave no entry there.
class RecordingDisplay : public GameDisplay {
public:
    void ShowCard(const CardView& card) override {
        calls.push_back("ShowCard");
        this->card = card;
        cards.push_back(card);
    }
    void ShowHints(const HintMarks& bold) override {
        calls.push_back("ShowHints");
        hints = bold;
    }
    void ClearHints() override {
        calls.push_back("ClearHints");
        hints = {};
    }
    // Dice count from 1 to 6. Any other number makes at() throw, so the test fails instead of
    // writing outside the array.
    void ShowDie(int die, int picture) override { dice.at(static_cast<std::size_t>(die - 1)) = picture; }
    void EnableDice(bool enabled) override { diceEnabled = enabled; }
    void EnableThrow(bool enabled) override { throwEnabled = enabled; }
    void EnableUndo(bool enabled) override { undoEnabled = enabled; }
    void PlaySound(SoundEvent event) override { sounds.push_back(event); }
    void ShowPlayersWindow(const PlayersView& view) override {
        calls.push_back("ShowPlayersWindow");
        playersVisible = true;
        players = view;
    }
    void ClosePlayersWindow() override {
        calls.push_back("ClosePlayersWindow");
        // The last view stays in `players` after closing, so a test can still read it.
        playersVisible = false;
    }
    void RefreshPlayersWindow(const PlayersView& view) override {
        calls.push_back("RefreshPlayersWindow");
        players = view;
    }
    std::optional<std::string> AskHighScoreName(const std::optional<std::string>& prefill) override {
        calls.push_back("AskHighScoreName");
        // The prefill and the players' view are stored for every question, so the same index in
        // both lists belongs to the same one.
        prefills.push_back(prefill);
        playersAtAsk.push_back(players);
        // An empty queue answers "Anon", whereas a queued nullopt is returned as it is. A test
        // that wants no name must queue one.
        if (nameAnswers.empty()) return std::string("Anon");
        auto answer = nameAnswers.front();
        nameAnswers.pop_front();
        return answer;
    }
    void HighScoreInserted() override { calls.push_back("HighScoreInserted"); }
    void ShowHighScoreDialog() override { calls.push_back("ShowHighScoreDialog"); }
    void ShowNoHighScore() override { calls.push_back("ShowNoHighScore"); }

    // Compares whole names, so a misspelt one gives 0 and not an error.
    int Count(const std::string& call) const {
        int n = 0;
        for (const auto& c : calls) n += c == call ? 1 : 0;
        return n;
    }

    std::vector<std::string> calls;
    CardView card;
    std::vector<CardView> cards;
    HintMarks hints{};
    std::array<int, 6> dice{};
    bool diceEnabled = false, throwEnabled = false, undoEnabled = false, playersVisible = false;
    std::vector<SoundEvent> sounds;
    PlayersView players;
    std::deque<std::optional<std::string>> nameAnswers;  // empty: answer "Anon"
    std::vector<std::optional<std::string>> prefills;
    std::vector<PlayersView> playersAtAsk;  // what the players' window showed while each name was asked
};

// Faces from a seeded generator that ignores the game's seeding from the clock, so that a
// whole game follows the test's seed.
class SeededRandom : public RandomSource {
public:
    explicit SeededRandom(std::uint32_t seed) : engine_(seed) {}
    void Seed(std::uint32_t) override {}
    // The standard fixes the engine's numbers but not how the distribution maps them, so one seed
    // may give other faces with another standard library.
    int Face() override { return std::uniform_int_distribution<int>(1, 6)(engine_); }

private:
    std::mt19937 engine_;
};

// Faces from a script ("66555" gives 6, 6, 5, 5, 5); when the script runs dry, 1s.
class ScriptedRandom : public RandomSource {
public:
    void Seed(std::uint32_t seed) override { seeds.push_back(seed); }
    int Face() override {
        if (faces.empty()) return 1;
        const int face = faces.front();
        faces.pop_front();
        return face;
    }
    // Adds to the faces still waiting. The text must hold only the digits 1 to 6, as each
    // character is turned into a number unchecked.
    void Push(const std::string& text) {
        for (char c : text) faces.push_back(c - '0');
    }
    std::deque<int> faces;
    std::vector<std::uint32_t> seeds;
};

// Time moves only when a test assigns the fields. The two are independent, so passing midnight
// means setting both.
class FixedClock : public Clock {
public:
    std::int32_t MillisecondOfDayUtc() override { return millisecond; }
    std::string DateStamp() override { return date; }
    std::int32_t millisecond = 45'296'789;  // 12:34:56.789
    std::string date = "22-Dec-26";
};

// A state with the default tables that the configuration would load.
inline GameState FreshState(RuleSet rules = RuleSet::American, int players = 1) {
    GameState state;
    state.ActiveRules = rules;
    // Follows from the rules, so a test that changes ActiveRules later has to set this too.
    state.DiceCount = InfoOf(rules).diceCount;
    state.PlayerCount = players;
    for (int rank = 1; rank <= kHighScoreRanks; ++rank)
        for (int r = 0; r < kRuleSetCount; ++r) {
            // Ranks start at 1 and rule sets at 0, so the entries of rank 0 keep their defaults.
            state.HighScoreName[rank][r] = "Morvane Software";
            state.HighScorePoints[rank][r] = 0;
            state.HighScoreDate[rank][r] = "01-Jan-26";
        }
    return state;
}

}  // namespace velkaro::testing
