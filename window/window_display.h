#pragma once
// WindowDisplay: the game's display in the main window. It shows what the turn flow tells it on
// the card (CardControls), in the players' window and the menu's Undo item, plays the sound of an
// event from the window's own sound files, and runs the game end's high-score steps.

#include <functional>
#include <memory>

#include "config/window_settings.h"
#include "game/display.h"

namespace velkaro {

class CardControls;
class HighScoreSteps;
class MainMenu;
class PlayersWindowKeeper;
class SoundPlayer;
class TablePlay;

class WindowDisplay : public GameDisplay {
public:
    // The main window's parts, which it makes after its session; none is used before the
    // session's first game. `changed` runs after each change of the Undo item.
    struct Parts {
        CardControls* const& card;
        PlayersWindowKeeper& players;
        MainMenu* const& menu;
        SoundPlayer* const& sound;
        const WindowSettings& settings;
        const std::unique_ptr<HighScoreSteps>& highScores;
        const std::unique_ptr<TablePlay>& table;  // at a table only the mover takes a booking back
        std::function<void()> changed;
    };
    explicit WindowDisplay(Parts parts) : p_(std::move(parts)) {}

    void ShowCard(const CardView& card) override;
    void ShowHints(const HintMarks& bold) override;
    void ClearHints() override;
    void ShowDie(int die, int picture) override;
    void EnableDice(bool enabled) override;
    void EnableThrow(bool enabled) override;
    void EnableUndo(bool enabled) override;
    // The file of `event` in the sound settings; the high-score sound only for this machine's own
    // entries at a table.
    void PlaySound(SoundEvent event) override;
    void ShowPlayersWindow(const PlayersView& players) override;
    void ClosePlayersWindow() override;
    void RefreshPlayersWindow(const PlayersView& players) override;
    std::optional<std::string> AskHighScoreName(const std::optional<std::string>& prefill) override;
    void HighScoreInserted() override;
    void ShowHighScoreDialog() override;
    void ShowNoHighScore() override;

private:
    Parts p_;
};

}  // namespace velkaro
