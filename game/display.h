#pragma once
// The one interface through which the game operations reach the window. The main window
// implements it; tests implement a recording fake. The operations call it in the order the
// turn flow prescribes, and that order is behaviour: e.g. a booking shows the booking
// player's card, then the next player's.

#include <array>
#include <optional>
#include <string>

#include "game/rules.h"

namespace velkaro {

enum class SoundEvent { ThrowSound = 1, SelectSound = 2, UnselectSound = 3, HighScoreSound = 4, YahtzeeSound = 5 };

// What the score card shows for the current player. An empty optional means "not written":
// the control keeps what it showed before (cells of categories off the card, for instance).
struct CardView {
    // [category][column - 1]
    std::array<std::array<std::optional<std::string>, kTripleColumns>, kCategoryCount> cells;
    std::array<std::optional<bool>, kCategoryCount> captionEnabled;
    std::array<std::optional<std::string>, kTripleColumns> upperSum, bonus, total;
    std::optional<std::string> grandTotal;
};

// Bold captions, in Category order.
using HintMarks = std::array<bool, kCategoryCount>;

// What the players' score window shows: six names, six totals, the bold row.
struct PlayersView {
    int playerCount = 1;
    std::array<std::string, kMaxPlayers> names;
    std::array<std::string, kMaxPlayers> totals;
    int boldPlayer = 1;
};

class GameDisplay {
public:
    virtual ~GameDisplay() = default;

    virtual void ShowCard(const CardView& card) = 0;
    virtual void ShowHints(const HintMarks& bold) = 0;
    virtual void ClearHints() = 0;

    // die 1..6, picture 0..24 (see DiceFaceIndex).
    virtual void ShowDie(int die, int picture) = 0;
    virtual void EnableDice(bool enabled) = 0;
    virtual void EnableThrow(bool enabled) = 0;
    virtual void EnableUndo(bool enabled) = 0;

    // Called only while sound is on. Which file an event plays is the window's business.
    virtual void PlaySound(SoundEvent event) = 0;

    virtual void ShowPlayersWindow(const PlayersView& players) = 0;
    virtual void ClosePlayersWindow() = 0;
    virtual void RefreshPlayersWindow(const PlayersView& players) = 0;

    // Modal name entry. `prefill` is the player's name when it should replace the box's text,
    // else the box keeps its last text. Returns the name given with OK, or nothing when the
    // dialog was closed without an entry.
    virtual std::optional<std::string> AskHighScoreName(const std::optional<std::string>& prefill) = 0;
    // A new entry has been placed in the table of the rule set in force.
    virtual void HighScoreInserted() = 0;
    // The modal high-score dialog for the rule set in force.
    virtual void ShowHighScoreDialog() = 0;
    // "Sorry, no high score... Better luck next time!"
    virtual void ShowNoHighScore() = 0;
};

// A display that shows nothing and asks nothing (no name is entered): for games played without
// a window, such as simulations.
class QuietDisplay final : public GameDisplay {
public:
    void ShowCard(const CardView&) override {}
    void ShowHints(const HintMarks&) override {}
    void ClearHints() override {}
    void ShowDie(int, int) override {}
    void EnableDice(bool) override {}
    void EnableThrow(bool) override {}
    void EnableUndo(bool) override {}
    void PlaySound(SoundEvent) override {}
    void ShowPlayersWindow(const PlayersView&) override {}
    void ClosePlayersWindow() override {}
    void RefreshPlayersWindow(const PlayersView&) override {}
    std::optional<std::string> AskHighScoreName(const std::optional<std::string>&) override { return std::nullopt; }
    void HighScoreInserted() override {}
    void ShowHighScoreDialog() override {}
    void ShowNoHighScore() override {}
};

}  // namespace velkaro
