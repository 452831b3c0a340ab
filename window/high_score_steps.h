#pragma once
// HighScoreSteps: the main window's part in the game end's high-score steps. It asks the name of
// an entry (TNamnInput), stores a new entry at once, shows the high-score table (THighscore) or
// says that no high score was made. At a table each machine takes these steps only for its own
// persons: put off while the table's game goes on, then taken seat by seat (TableEntries).

#include <QObject>
#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace velkaro {

class Configuration;
class ConfigWriteError;
class GameSession;
class OnlineGame;
class THighscore;
class TNamnInput;
struct GameState;

class HighScoreSteps {
public:
    struct Context {
        QWidget* parent;  // of the dialogs; outlives the steps
        GameState& state;
        GameSession& session;
        Configuration& config;
        // The table's game played in the window; none outside a table.
        std::function<OnlineGame*()> tableGame;
        std::function<void(const ConfigWriteError&)> reportWriteError;
    };
    explicit HighScoreSteps(Context context);

    // Whether the steps are this machine's to take for the player on turn (or the seat whose
    // entry runs): always in a local game, at a table only for this machine's persons.
    bool Own() const;
    // GameDisplay's high-score steps (see TForm1).
    std::optional<std::string> AskName(const std::optional<std::string>& prefill);
    void Inserted();
    void ShowDialog();
    void ShowNone();
    // The High Scores item: the high-score table, whoever's turn it is.
    void ShowTable();
    // At a table nothing modal opens while the game goes on: once it is over and its standings
    // are shown, this machine's persons take their steps, in seat order, the table shown after
    // the last of them if that one entered.
    void TableEntries();

private:
    // The high-score table, made at its first use and kept.
    THighscore& Dialog();
    Context c_;
    THighscore* highscore_ = nullptr;
    TNamnInput* nameInput_ = nullptr;
    int entrySeat_ = 0;  // the seat whose high-score entry runs after a table's game; 0: none
};

}  // namespace velkaro
