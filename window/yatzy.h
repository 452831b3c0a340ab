#pragma once
// TForm1, the main window: the score card of the current player, the dice, the Throw button and
// the menu. It shows what the game tells it through GameDisplay and turns every click and key on
// the card into a Move for its GameSession, the one way the game changes; it decides nothing
// about the rules itself. The records, the coach's record, the Score Sheet, the computer seats
// and the game's flow after each move (GameFlow) observe the session; whether the game is at a
// table is TablePlay's to answer.

#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <array>
#include <chrono>
#include <memory>
#include <optional>

#include "config/configuration.h"
#include "config/zoom.h"
#include "game/card_view.h"
#include "game/display.h"
#include "game/game.h"
#include "game/game_session.h"
#include "game/game_state.h"
#include "game/move.h"
#include "game/saved_game.h"
#include "game/services.h"
#include "records/table_note.h"
#include "strategy/strategy.h"
#include "window/card_fit.h"
#include "window/card_host.h"
#include "window/card_note.h"
#include "window/coach_tracker.h"
#include "window/computer_host.h"
#include "window/table_host.h"
#include "window/table_view_switch.h"

class QAction;

namespace velkaro {

namespace online {
class OnlineTable;
}
class CellKeys;
class CoachWindow;
class ToolWindows;
class OnlineConnection;
class OnlineAccess;
class Keyring;
class OnlineLobby;
class OnlineGame;
class TableFaces;
class CardPanel;
class DieImage;
class MainMenu;
class GameKeys;
class RecordsKeeper;
class RecordsWindows;
class StatisticsLoader;
class ScoreCell;
class SoundPlayer;
class StrategyService;
class StepTimer;
class TPlayers;
class HighScoreSteps;
class TurnCue;
class TablePlay;
class ComputerSeats;
class GameFlow;
class MenuDialogs;

class TForm1 : public QMainWindow, public GameDisplay, public ComputerHost, public TableHost, public CardHost {
    Q_OBJECT
public:
    // The start-up of the window: builds the controls, reads the settings, lays out the card for
    // the stored rule set, loads the dice pictures and starts a game. `random` gives the faces of
    // the dice (a StdRandomSource when null); `configPath` is the configuration file (the user's
    // Velkaro.ini when empty). Tests pass both. `recordsPath` is the file of the game records: the
    // user's games.sqlite when not given, none at all when empty; it is opened after the first
    // frame.
    explicit TForm1(std::unique_ptr<RandomSource> random = nullptr, QString configPath = {},
                    std::optional<QString> recordsPath = std::nullopt, QWidget* parent = nullptr);
    ~TForm1() override;

    // For the dialogs, which show and change the one state: the session's settings, seats and
    // high-score tables (GameSession::Setup); the game in progress changes only through moves.
    GameState& State() override { return state_; }
    // The game session: its state, its observers, the one way a move takes effect.
    GameSession& Session() { return session_; }
    // The coach's record of the game, which the coach shows; kept whether the coach is shown or not.
    const CoachTracker& CoachRecord() const { return coachTracker_; }
    // How the windows name a seat (TablePlay::SeatName).
    QString ShownSeatName(int seat) const override;
    // This machine's own rule set and seats, which the online dialogs offer: the state as it
    // stands in a local game; at a table, the window's own setup kept while the table's game is on
    // the card (the table's seats are those of every machine at it).
    GameState OwnSetup() const override;
    const QString& HelpFile() const { return helpFile_; }
    Configuration& Config() override { return config_; }
    // The window's strategy engine, made at the first call (never at start-up); it lives as
    // long as the window and cancels its computation when the window goes.
    StrategyService& Strategy() override;

    // The score card, the dice and the window size for ActiveRules; also sets DiceCount. The card
    // is drawn at the zoom chosen (GameState::Zoom), or at the largest smaller step at which the
    // window fits its screen (FittingZoom).
    void ApplyLayout() override;

    // The zoom the card is drawn at, as a factor: 1 at the card's own size, up to 2. A window
    // beside the card scales its geometry and fonts by it, and follows ZoomChanged.
    double ZoomFactor() const override { return zoom_ / 100.0; }
    // CardHost, beside the above.
    void FollowZoom(QObject* context, std::function<void()> follow) override;
    QMainWindow& CardWindow() override { return *this; }
    // The game records and the note that offers an unfinished game back.
    RecordsKeeper& Records() { return *records_; }
    // The statistics window's loader; its view exists once the statistics have been opened.
    StatisticsLoader& StatisticsWindow();
    // The connection to an XMPP server for online play, made at its first use (never at start-up).
    OnlineConnection& Online() override;
    // Below the card, one under the other in the window's status bar: the note that offers an
    // unfinished game back, the connection's state and the notes and chat of online play. The bar
    // exists only while one of them is shown; the window then grows by its height. Remove takes
    // `widget` out and deletes it once the event in hand has been handled (it may be the sender).
    void ShowBelowCard(QWidget* widget) override;
    void RemoveBelowCard(QWidget* widget) override;
    // The desktop's keyring for online play's passwords, made at its first use.
    Keyring& Passwords();
    // Hosting and joining tables over that connection: made with it.
    OnlineLobby& Lobby();
    // Puts `game` in place of the game on the table, with its rule set (stored as a switch of the
    // Rules menu stores it) and its seats. False, changing nothing, when the game refuses it.
    bool ResumeGame(const SavedGame& game);

    // Whether the game goes on and the seat whose turn it is is played by the computer. The
    // person's game controls (Throw, Enter, the dice, the cells) do nothing then; the menu stays
    // usable, and Undo takes back only a person's booking (Game::CanUndo).
    bool ComputerTurn() const override;
    // Whether the coach is on the screen (it shows the progress of a table being prepared).
    bool CoachShown() const override;
    // Whether the help window is open: it pauses the computer as a modal dialog does.
    bool HelpShown() const override;
    // A move made for the seat on turn: by the card's controls and keys, the coach's apply, a
    // computer seat or another machine. In a local game (and for a table's own moves) it goes to
    // the session's Apply; at a table a move of this machine's person goes to the table, which
    // sends it. False, changing nothing, for a move that cannot act now: a hold of a held die, a
    // free of a free one, a booked cell, ...
    // Precondition: FitsRules(move, State().ActiveRules).
    bool ApplyMove(const Move& move) override;
    // The timer of the computer seats' steps, in place of the event loop's (tests fire it
    // themselves). Before the first computer seat is made.
    void SetComputerTimer(std::unique_ptr<StepTimer> timer);

    // The game's keys (the menu's shortcuts, Enter for Throw, 1 to 6 for the dice) act on the
    // card also while `window`, one of the game's own non-modal windows, holds the keyboard:
    // the keys that its controls do not take themselves.
    void ShareGameKeys(QWidget* window) override;

    // ComputerHost, beside the above.
    const GameState& GameInPlay() const override { return session_.State(); }
    bool DemonstrationStopped() const override;
    bool PlaysComputerSeats() const override;
    QWidget& HostWindow() override { return *this; }

    // GameDisplay.
    void ShowCard(const CardView& card) override;
    void ShowHints(const HintMarks& bold) override;
    void ClearHints() override;
    void ShowDie(int die, int picture) override;
    void EnableDice(bool enabled) override;
    void EnableThrow(bool enabled) override;
    void EnableUndo(bool enabled) override;
    void PlaySound(SoundEvent event, const std::string& file) override;
    void ShowPlayersWindow(const PlayersView& players) override;
    void ClosePlayersWindow() override;
    void RefreshPlayersWindow(const PlayersView& players) override;
    std::optional<std::string> AskHighScoreName(const std::optional<std::string>& prefill) override;
    void HighScoreInserted() override;
    void ShowHighScoreDialog() override;
    void ShowNoHighScore() override;

    // Menu commands.
    void NyttspelClick();
    void Topplista1Click();
    // The Score Sheet item: shows or hides every player's card and stores the switch.
    void ScoreSheetClick();
    // The Standings item: the standings during the game too, with each seat's chance to win
    // where that is on; unchecked, they show only at a game's end, as before.
    void StandingsClick();
    // The statistics window of the game records, made at its first use and kept.
    void StatisticsClick();
    // The review of the game that ended last in this run.
    void ReviewLastClick();
    // Once signed in: hosting a table, or waiting for an invitation.
    void OnlinePlay();
    // "Play Online...": the sign-in dialog, or OnlinePlay at once when signed in already.
    void PlayOnlineClick();
    // The game of `table`, whose seats are set (its SeatList has arrived), is played in this
    // window from now on, until it ends or this machine leaves it.
    void PlayOnline(std::unique_ptr<online::OnlineTable> table) override;
    // Back to the table of an unfinished game whose program was gone (the records' note): signed
    // in as the account of that game (through the sign-in dialog when not), the window enters the
    // table's room and asks for its move log; once the log has verified it plays the table's game
    // on. A table that is gone, or a log that does not verify, is told.
    void RejoinTable(const TableNote& note);
    // Discard of such a game: signed in as its account, this machine tells the table that it
    // leaves, and the computer plays its seats; else the table's wait runs out.
    void LeaveTableOf(const TableNote& note);
    // Whether the window plays a table's game (until it has ended and a local game begins, or
    // this machine has left the table). The game's controls act only on this machine's persons'
    // turns then, and the menu commands that would start another game are off.
    bool AtTable() const;
    OnlineGame* TableGame() const;
    const TablePlay& PlayAtTable() const override { return *table_; }
    // The timer of a table's display steps, in place of the event loop's (tests fire it
    // themselves). Before PlayOnline.
    void SetOnlineTimer(std::unique_ptr<StepTimer> timer);
    // The Leave the Table item: asks first, then leaves; the window goes back to a local game.
    void LeaveTableClick();
    void ReglerClick(QObject* sender);  // the five items of the Rules submenu
    void UndoClick();
    void Avsluta1Click();
    void LjudClick();
    // The Coach item: shows or hides the coach and stores the switch.
    void CoachClick();
    // The Chance to Win item: shows or hides the Score Sheet's chance row and stores the switch.
    void ChanceToWinClick();
    // The Whole Table item: every player's column in place of the card, or the card again; the
    // switch is stored.
    void WholeTableClick();
    void TurnSoundClick();
    void PlayerSettingsClick();
    void SettingsClick();
    void Hjlp2Click();
    void Om1Click();
    // The zoom items: one step larger or smaller than the card is drawn now, or its own size. The
    // choice is stored at once.
    void ZoomInClick();
    void ZoomOutClick();
    void ActualSizeClick();

    // Clicks on the card. Each booking handler serves the cells of its categories and finds the
    // cell by comparing `sender` with its own controls; a sender that is none of them books nothing.
    void SifferButtonClick(QObject* sender);
    void Button1parClick(QObject* sender);
    void Button2parClick(QObject* sender);
    void Poang3parClick(QObject* sender);
    void CheckOfAKind(QObject* sender);
    void ButtonLitenStegeClick(QObject* sender);
    void ButtonStorStegeClick(QObject* sender);
    void PoangFullStraightClick(QObject* sender);
    void ButtonKokClick(QObject* sender);
    void ButtonChansClick(QObject* sender);
    void ButtonYatzyClick(QObject* sender);
    void Poang2ColorPairClick(QObject* sender);
    void PoangFlushClick(QObject* sender);
    void PoangColorHouseClick(QObject* sender);
    void PoangVillaClick(QObject* sender);
    void PoangTowerClick(QObject* sender);
    void DiceImageClick(QObject* sender);
    void ThrowClick();

signals:
    // The card is now drawn at `factor` (ZoomFactor), after a zoom item, a rule switch or a
    // change of screen.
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
    struct CategoryControls;
    static const std::array<CategoryControls, kCategoryCount>& CategoryTable();

    TPlayers& PlayersWindow();
    // After each change the game shows (GameFlow::NoteGameChange).
    void NoteGameChange();
    void PlaceCoach();
    // Holds exactly `keep` through the dice's own click handler, as few clicks as possible.
    void ApplyCoachKeep(const strategy::DiceCounts& keep);
    // After a change of the seats or their names beside the moves (GameFlow::GameMoved).
    void GameMoved() override;
    void BeforeMenuCommand(const QAction* action);
    // The players' window names every seat as TPlayerSettings::SeatName does.
    PlayersView Labelled(PlayersView players) const;
    void BuildMenu();
    // The Throw button's name for a screen reader, with the throws left.
    void UpdateThrowName();
    // Throw takes clicks exactly when one would act: the game allows a throw and the turn is a
    // person's. During a computer's turn the dice and the cells look as before, and say whose turn
    // it is when pointed at; otherwise a free cell says what it would score while hints are shown.
    void ShowWhoseTurn() override;
    void BuildCard();
    // Books the first of `categories` whose cell is `sender`.
    void BookCellOf(QObject* sender, std::initializer_list<Category> categories);
    // The zoom: a new choice, stored and applied; the fit measured again (after the first frame, on
    // another screen); the card's fonts and sizes at the zoom shown; the windows beside it; the
    // items' state.
    void ChooseZoom(int step);
    void RefitZoom();
    void ScaleCard();
    void ZoomFollowed();
    void UpdateZoomItems();
    // A write of the configuration that failed is reported here; the caller goes on.
    void ReportWriteError(const ConfigWriteError& error);

    // Start-up state, in the order the window's start-up fills it.
    QString helpFile_;
    Configuration config_;
    // The game, the random source (a TableFaces) and the clock.
    GameSession session_;
    GameState& state_;  // session_.Setup()
    SoundPlayer* sound_ = nullptr;
    StrategyService* strategy_ = nullptr;
    // The coach keeps its record of the game from the start-up on, so that turning it on in the
    // middle of a game still gives whole tallies; the window and the engine come at its first use.
    CoachTracker coachTracker_;
    BelowCard belowCard_;
    CardFit fit_;
    // The card or the whole table in the window, as the Whole Table item has it.
    TableViewSwitch wholeTable_;
    // The coach, the Score Sheet and the standings, made at their first use.
    ToolWindows* tools_;
    CoachWindow* const& coach_;
    RecordsWindows* recordsWindows_ = nullptr;
    RecordsKeeper* records_ = nullptr;  // recordsWindows_'s
    // The keyboard's mark over the free cells, in the card and the table view alike.
    CellKeys* cellKeys_ = nullptr;
    bool TableViewShown() const { return wholeTable_.Shown(); }
    // The connection, the keyring, the sign-in, the lobby and the way back to a table.
    OnlineAccess* access_ = nullptr;
    // A table's game, with the window's own seats and rule set kept while it lasts.
    std::unique_ptr<TablePlay> table_;
    void UpdateTableItems() override;
    // TableHost: the table's game on the card.
    QWidget* DialogParent() override { return this; }
    int CardWidth() const override;
    void NewTableGame() override;
    void RestoreTableGame(const SavedGame& game) override;
    void RefreshPlayers() override;
    // The game end's high-score steps, at a table only for this machine's persons.
    std::unique_ptr<HighScoreSteps> highScores_;
    // The computer seats and the demonstration; gone before the window's state.
    std::unique_ptr<ComputerSeats> computers_;
    // The dialogs of the menu, and what follows each move and command; gone before the parts they use.
    std::unique_ptr<MenuDialogs> dialogs_;
    std::unique_ptr<GameFlow> flow_;

    bool throwAllowed_ = true;  // as the game last set it through EnableThrow
    CellPoints pointsShown_{};  // by the last ShowHints, until ClearHints
    TPlayers* players_ = nullptr;
    bool centred_ = false;
    int zoom_ = kActualSize;   // the step the card is drawn at
    QStringList sumCaptions_;  // the sum rows' captions, which the card's font must fit besides the categories'

    MainMenu* menu_ = nullptr;
    GameKeys* keys_ = nullptr;

    // The card panel, the client area, with its cells and dice.
    CardPanel* panel_ = nullptr;
};

}  // namespace velkaro
