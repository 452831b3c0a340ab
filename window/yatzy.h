#pragma once
// TForm1, the main window: the score card of the current player, the dice, the Throw button and
// the menu. It shows what the game tells it through GameDisplay, and every click and key on the
// card becomes a Move for its GameSession (CardControls, CellKeys), the one way the game changes;
// it decides nothing about the rules itself. The records, the coach's record, the Score Sheet, the
// computer seats and the game's flow after each move (GameFlow) observe the session; whether the
// game is at a table is TablePlay's to answer.

#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "config/configuration.h"
#include "config/window_settings.h"
#include "game/display.h"
#include "game/game_session.h"
#include "game/game_state.h"
#include "game/move.h"
#include "game/saved_game.h"
#include "game/services.h"
#include "records/table_note.h"
#include "strategy/strategy.h"
#include "window/card_host.h"
#include "window/card_note.h"
#include "window/coach_tracker.h"
#include "window/computer_host.h"
#include "window/players_window_keeper.h"
#include "window/table_host.h"
#include "window/table_view_switch.h"
#include "window/window_display.h"

class QAction;

namespace velkaro {

namespace online {
class OnlineTable;
}
class CellKeys;
class ToolWindows;
class OnlineConnection;
class OnlineAccess;
class Keyring;
class OnlineLobby;
class OnlineGame;
class CardControls;
class CardPanel;
class CardZoom;
class GameFlow;
class MenuDialogs;
class MainMenu;
class GameKeys;
class RecordsKeeper;
class RecordsWindows;
class StatisticsLoader;
class SoundPlayer;
class StrategyService;
class StepTimer;
class TPlayers;
class HighScoreSteps;
class TurnCue;
class TablePlay;
class ComputerSeats;

class TForm1 : public QMainWindow, public ComputerHost, public TableHost, public CardHost {
    Q_OBJECT
public:
    // Builds the controls, reads the settings, lays out the card and starts a game. `random` gives
    // the dice's faces (a StdRandomSource when null); `configPath` is the configuration file (the
    // user's Velkaro.ini when empty); `recordsPath` the game records (the user's games.sqlite when
    // not given, none when empty), opened after the first frame.
    explicit TForm1(std::unique_ptr<RandomSource> random = nullptr, QString configPath = {},
                    std::optional<QString> recordsPath = std::nullopt, QWidget* parent = nullptr);
    ~TForm1() override;

    // The game session: its state, its observers, the one way a move takes effect.
    GameSession& Session() { return session_; }
    // The coach's record of the game, kept whether the coach is shown or not.
    const CoachTracker& CoachRecord() const { return coachTracker_; }
    const QString& HelpFile() const { return helpFile_; }
    // The window's own settings, beside the game's in State().
    const WindowSettings& Settings() const { return windowSettings_; }
    // The game records and the note that offers an unfinished game back.
    RecordsKeeper& Records() { return *records_; }
    // The statistics window's loader; its view exists once the statistics have been opened.
    StatisticsLoader& StatisticsWindow();
    // The desktop's keyring for online play's passwords, made at its first use.
    Keyring& Passwords();
    // Hosting and joining tables over the connection (Online): made with it.
    OnlineLobby& Lobby();
    // Puts `game` in place of the game on the table, with its rule set (stored as a switch of the
    // Rules menu stores it) and its seats. False, changing nothing, when the game refuses it.
    bool ResumeGame(const SavedGame& game);
    // The timers of the computer seats' steps (before the first computer seat is made) and of a
    // table's display steps (before PlayOnline), in place of the event loop's: tests fire them.
    void SetComputerTimer(std::unique_ptr<StepTimer> timer);
    void SetOnlineTimer(std::unique_ptr<StepTimer> timer);

    // CardHost.
    GameState& State() override { return state_; }
    bool ComputerTurn() const override;
    bool ApplyMove(const Move& move) override;
    QString ShownSeatName(int seat) const override;
    double ZoomFactor() const override;
    void FollowZoom(QObject* context, std::function<void()> follow) override;
    QMainWindow& CardWindow() override { return *this; }

    // ComputerHost, beside the above.
    const GameState& GameInPlay() const override { return session_.State(); }
    bool HelpShown() const override;
    bool CoachShown() const override;
    bool DemonstrationStopped() const override;
    bool PlaysComputerSeats() const override;
    QWidget& HostWindow() override { return *this; }
    void ShareGameKeys(QWidget* window) override;

    // TableHost, beside the above.
    GameState OwnSetup() const override;
    Configuration& Config() override { return config_; }
    const TablePlay& PlayAtTable() const override { return *table_; }
    OnlineConnection& Online() override;
    StrategyService& Strategy() override;
    QWidget* DialogParent() override { return this; }
    int CardWidth() const override;
    void ShowBelowCard(QWidget* widget) override;
    void RemoveBelowCard(QWidget* widget) override;
    void PlayOnline(std::unique_ptr<online::OnlineTable> table) override;
    void ApplyLayout() override;
    void NewTableGame() override;
    void RestoreTableGame(const SavedGame& game) override;
    void RefreshPlayers() override;
    void GameMoved() override;
    void ShowWhoseTurn() override;
    void ClosePlayersWindow() override;
    void UpdateTableItems() override;

    // Menu commands.
    void NyttspelClick();
    void Topplista1Click();
    // The Standings item: the standings during the game too, with each seat's chance to win where
    // that is on; unchecked, only at a game's end.
    void StandingsClick();
    // The statistics of the game records, made at its first use and kept.
    void StatisticsClick();
    // The review of the game that ended last in this run.
    void ReviewLastClick();
    // Once signed in: hosting a table, or waiting for an invitation.
    void OnlinePlay();
    // "Play Online...": the sign-in dialog, or OnlinePlay at once when signed in already.
    void PlayOnlineClick();
    // The records' note of an unfinished table game: back to its table, or leave it for good
    // (OnlineAccess::RejoinTable, LeaveTableOf).
    void RejoinTable(const TableNote& note);
    void LeaveTableOf(const TableNote& note);
    // Whether the window plays a table's game, and that game (none outside a table).
    bool AtTable() const;
    OnlineGame* TableGame() const;
    // The Leave the Table item: asks first, then leaves; the window goes back to a local game.
    void LeaveTableClick();
    void ReglerClick(QObject* sender);  // the five items of the Rules submenu
    void UndoClick();
    void Avsluta1Click();
    // The switches of the Options menu: each turns on or off what it names (the Whole Table item:
    // every player's column in place of the card) and stores the switch at once.
    void LjudClick();
    void TurnSoundClick();
    void CoachClick();
    void ScoreSheetClick();
    void ChanceToWinClick();
    void WholeTableClick();
    void PlayerSettingsClick();
    void SettingsClick();
    void Hjlp2Click();
    void Om1Click();
    void ThrowClick();

signals:
    // The card is now drawn at `factor` (ZoomFactor), after a zoom item, a rule switch or a
    // change of screen (CardZoom::Changed).
    void ZoomChanged(double factor);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    // Tab and Shift+Tab move the mark over the cells (CellKeys) while no control of the window
    // holds the keyboard.
    bool focusNextPrevChild(bool next) override;
    // The Throw buttons of the card and the table view: the game's keys (GameKeys) before the
    // button's own.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The turn come back to a person at this machine, cued while the window is not in front.
    std::unique_ptr<TurnCue> turnCue_;
    // After each change the game shows (GameFlow::NoteGameChange).
    void NoteGameChange();
    void BeforeMenuCommand(const QAction* action);
    void BuildMenu();
    void BuildCard();
    // Stores a switch of the Options menu; a write that fails is reported, and the switch stays.
    void StoreSwitch(void (Configuration::*store)(bool), bool on);
    // A write of the configuration that failed is reported here; the caller goes on.
    void ReportWriteError(const ConfigWriteError& error);

    // Start-up state, in the order the window's start-up fills it.
    QString helpFile_;
    Configuration config_;
    WindowSettings windowSettings_;
    // The session's display: the card, the players' window, Undo, the sounds, the high scores.
    WindowDisplay display_;
    // The game, the random source (a TableFaces) and the clock.
    GameSession session_;
    GameState& state_;  // session_.Setup()
    SoundPlayer* sound_ = nullptr;
    StrategyService* strategy_ = nullptr;
    // The coach keeps its record of the game from the start-up on, so that turning it on in the
    // middle of a game still gives whole tallies; the window and the engine come at its first use.
    CoachTracker coachTracker_;
    BelowCard belowCard_;
    // The players' window, made at its first use (players_ null until then).
    PlayersWindowKeeper playersWindow_;
    TPlayers* const& players_;
    // The zoom of the card, which the zoom items choose.
    CardZoom* cardZoom_;
    // The card or the whole table in the window, as the Whole Table item has it.
    TableViewSwitch wholeTable_;
    // The coach, the Score Sheet and the standings, made at their first use.
    ToolWindows* tools_;
    RecordsWindows* recordsWindows_ = nullptr;
    RecordsKeeper* records_ = nullptr;  // recordsWindows_'s
    // The keyboard's mark over the free cells, in the card and the table view alike.
    CellKeys* cellKeys_ = nullptr;
    bool TableViewShown() const { return wholeTable_.Shown(); }
    // The connection, the keyring, the sign-in, the lobby and the way back to a table.
    OnlineAccess* access_ = nullptr;
    // A table's game, with the window's own seats and rule set kept while it lasts.
    std::unique_ptr<TablePlay> table_;
    // The game end's high-score steps, at a table only for this machine's persons.
    std::unique_ptr<HighScoreSteps> highScores_;
    // The computer seats and the demonstration; gone before the window's state.
    std::unique_ptr<ComputerSeats> computers_;
    // The dialogs of the menu, and what follows each move and command; gone before the parts they use.
    std::unique_ptr<MenuDialogs> dialogs_;
    std::unique_ptr<GameFlow> flow_;
    bool centred_ = false;
    QStringList sumCaptions_;  // the sum rows' captions, which the card's font must fit besides the categories'

    MainMenu* menu_ = nullptr;
    GameKeys* keys_ = nullptr;

    // The card panel, the client area, with its cells and dice; their clicks and display.
    CardPanel* panel_ = nullptr;
    CardControls* card_ = nullptr;
};

}  // namespace velkaro
