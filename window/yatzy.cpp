#include "window/yatzy.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QPushButton>
#include <QStringList>
#include <algorithm>
#include <vector>

#include "config/system_clock.h"
#include "dialogs/help_viewer.h"
#include "dialogs/messages.h"
#include "dialogs/placement.h"
#include "dialogs/players_set.h"
#include "dialogs/players_window.h"
#include "dialogs/yat_settings.h"
#include "game/checked_array.h"
#include "online/online_table.h"
#include "players/computer_seat.h"
#include "window/card_controls.h"
#include "window/card_font.h"
#include "window/card_panel.h"
#include "window/card_widgets.h"
#include "window/card_zoom.h"
#include "window/cell_keys.h"
#include "window/coach_window.h"
#include "window/computer_seats.h"
#include "window/game_keys.h"
#include "window/high_score_steps.h"
#include "window/main_menu.h"
#include "window/online_access.h"
#include "window/online_game.h"
#include "window/online_lobby.h"
#include "window/records_keeper.h"
#include "window/records_windows.h"
#include "window/score_sheet_window.h"
#include "window/sound_player.h"
#include "window/standings_window.h"
#include "window/strategy_service.h"
#include "window/table_play.h"
#include "window/table_view.h"
#include "window/tool_windows.h"
#include "window/turn_cue.h"

namespace velkaro {

// What the window itself does after each move of its session.
class TForm1::Follower : public GameObserver {
public:
    explicit Follower(TForm1& window) : window_(window) {}
    void MoveApplied(const Move& move, int, const GameState&) override {
        // The coach shows the record as the move left it, also when a dialog of the move (the
        // game end's) had the coach refreshed in the middle of it.
        window_.NoteGameChange();
        switch (move.kind) {
            case Move::Kind::Throw:
                // With every die held no die is shown anew, and the throws left change all the same.
                window_.card_->UpdateThrowName();
                break;
            case Move::Kind::Hold:
            case Move::Kind::Free:
                break;
            case Move::Kind::Book:
            case Move::Kind::Undo:
                window_.TurnFollowed();
                break;
        }
    }
    // A new or restored game: whoever began it follows it up (TurnFollowed), once its own state
    // around the game (the demonstration, the standings) is set.
    void GameStarted(const GameState&) override { window_.NoteGameChange(); }

private:
    TForm1& window_;
};

namespace {

// The main window's title, as the program's name and version.
const QString kWindowTitle = QStringLiteral("Velkaro 2.2");

}  // namespace

TForm1::TForm1(std::unique_ptr<RandomSource> random, QString configPath, std::optional<QString> recordsPath,
               QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      config_(configPath.isEmpty() ? ConfigurationFilePath() : std::move(configPath)),
      session_(*this, std::make_unique<TableFaces>(random ? std::move(random) : std::make_unique<StdRandomSource>()),
               std::make_unique<SystemClock>()),
      state_(session_.Setup()),
      belowCard_(*this),
      playersWindow_({*this, [this] { return cardZoom_->Step(); }, [this] { return TableViewShown(); },
                      [this](QWidget* window) { ShareGameKeys(window); }, [this] { NoteGameChange(); }}),
      players_(playersWindow_.Made()),
      cardZoom_(new CardZoom({*this, state_, windowSettings_, config_, sumCaptions_, belowCard_, panel_, menu_,
                              players_, tools_, [this] { ApplyLayout(); },
                              [this](const ConfigWriteError& error) { ReportWriteError(error); }})),
      tools_(
          new ToolWindows({*this, state_, windowSettings_, coachTracker_, players_, cardZoom_->Step(), sumCaptions_,
                           [this]() -> StrategyService& { return Strategy(); }, [this] { return ComputerTurn(); },
                           [this](QWidget* window) { ShareGameKeys(window); },
                           [this](const strategy::DiceCounts& keep) { card_->ApplyCoachKeep(keep); },
                           [this] {
                               if (menu_->ScoreSheet->isChecked()) {
                                   tools_->ShowScoreSheet();
                               } else {
                                   menu_->ScoreSheet->trigger();
                               }
                           },
                           session_, [this](int seat) { return ShownSeatName(seat); }, tableView_,
                           [this] { return TableViewShown(); }, [this] { Lobby().Rematch(); },
                           [this] { return access_->LobbyMade() != nullptr && access_->LobbyMade()->CanRematch(); }})),
      coach_(tools_->Coach()),
      sheet_(tools_->Sheet()),
      standings_(tools_->Standings()) {
    highScores_ = std::make_unique<HighScoreSteps>(
        HighScoreSteps::Context{this, state_, session_, config_, [this] { return TableGame(); },
                                [this](const ConfigWriteError& error) { ReportWriteError(error); }});
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(kWindowTitle);
    turnCue_ = std::make_unique<TurnCue>(
        *this, state_, [this] { return ComputerTurn(); }, [this](int seat) { return ShownSeatName(seat); },
        kWindowTitle);
    sound_ = new SoundPlayer(this);
    turnCue_->SetHeard([this] {
        if (state_.SoundOn && menu_->TurnSound->isChecked())
            sound_->Play(QString::fromStdString(windowSettings_.ProgramDir) + QStringLiteral("turn.wav"));
    });
    recordsWindows_ = new RecordsWindows(
        {this, belowCard_, state_, [this](const SavedGame& game) { return ResumeGame(game); },
         [this]() -> StrategyService& { return Strategy(); }, [this] { return strategy_ != nullptr; },
         [this] {
             MainMenu::State items = menu_->Shown();
             items.review = true;
             menu_->Refresh(items);
         }},
        recordsPath ? *recordsPath : RecordStore::DefaultPath());
    records_ = &recordsWindows_->Records();
    computers_ = std::make_unique<ComputerSeats>(
        ComputerSeats::Context{*this, session_, state_, [this]() -> StrategyService& { return Strategy(); }});
    table_ = std::make_unique<TablePlay>(
        TablePlay::Context{*this, state_, session_, static_cast<TableFaces&>(session_.Random()), *records_});
    access_ = new OnlineAccess(
        {*this, *this, *records_, [this](const ConfigWriteError& error) { ReportWriteError(error); }});
    records_->OnTable([this](const TableNote& note) { RejoinTable(note); },
                      [this](const TableNote& note) { LeaveTableOf(note); });
    // One font for the whole window, the menu bar included: it is the window's font in the
    // design, and one font loaded for the first frame instead of two.
    sumCaptions_ = CardPanel::SumCaptions();
    setFont(CardFont(sumCaptions_, cardZoom_->Step()));
    connect(cardZoom_, &CardZoom::Changed, this, &TForm1::ZoomChanged);
    BuildMenu();
    cellKeys_ = new CellKeys(*this);
    BuildCard();
    std::array<QWidget*, kMaxDice> dice{};
    for (std::size_t i = 0; i < kMaxDice; ++i) dice[i] = panel_->Die(static_cast<int>(i) + 1);
    keys_ = new GameKeys({this, panel_->ThrowButton(), dice,
                          [this](int die) { return die <= state_.DiceCount && !ComputerTurn(); },
                          [this](int die) { card_->DiceImageClick(panel_->Die(die)); },
                          [this](QKeyEvent* event) { return cellKeys_->Key(event); }});
    // The game's keys (the arrows, Tab and Space for the cells among them) before the button's own.
    panel_->ThrowButton()->installEventFilter(keys_);
    // The client area follows the central widget's fixed size, and the user cannot resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    helpFile_ = QStringLiteral("Velkaro.hlp");
    windowSettings_.ProgramDir = (QCoreApplication::applicationDirPath() + QLatin1Char('/')).toStdString();
    config_.LoadConfiguration(state_, windowSettings_, session_.GameClock());
    menu_->CheckRules(state_.ActiveRules);
    ApplyLayout();
    if (!state_.SoundOn) menu_->Ljud->setChecked(false);
    menu_->Coach->setChecked(windowSettings_.CoachOn);
    menu_->ScoreSheet->setChecked(windowSettings_.ScoreSheetOn);
    tools_->SetChanceRow(config_.ChanceToWin());
    menu_->ChanceToWin->setChecked(config_.ChanceToWin());
    menu_->WholeTable->setChecked(config_.WholeTable());
    menu_->TurnSound->setChecked(config_.TurnSound());
    if (config_.WholeTable()) ShowTableView(true);
    // The session's observers, in the order they are told: the coach's record, the records, the
    // window itself; the Score Sheet and the computer seats join when they are made.
    session_.AddObserver(coachTracker_);
    session_.AddObserver(*records_);
    follower_ = std::make_unique<Follower>(*this);
    session_.AddObserver(*follower_);
    // The pictures are kept from their first use on; a game's first frame needs only the blank die.
    session_.NewGame();
}

// The statistics, the skill worker and the coach go before the engine they ask, and the engine
// before the state its workers never touch; the engine's destructor cancels its computation and
// joins its thread.
TForm1::~TForm1() {
    // Still at a table: the others are told that this machine leaves, and take it back no more.
    table_->Close();
    access_->DropRejoin();
    // No move is applied from here on: the observers leave the session before they go (the
    // Score Sheet with the tool windows).
    session_.RemoveObserver(coachTracker_);
    session_.RemoveObserver(*records_);
    session_.RemoveObserver(*follower_);
    computers_->Leave();
    delete tools_;           // the sheet, the standings, the coach, the chances' worker
    delete recordsWindows_;  // the statistics
    delete strategy_;
}

void TForm1::BuildMenu() {
    menu_ = new MainMenu(*this, {.before = [this](const QAction* action) { BeforeMenuCommand(action); },
                                 .newGame = [this] { NyttspelClick(); },
                                 .highScores = [this] { Topplista1Click(); },
                                 .scoreSheet = [this] { ScoreSheetClick(); },
                                 .standings = [this] { StandingsClick(); },
                                 .statistics = [this] { StatisticsClick(); },
                                 .reviewLast = [this] { ReviewLastClick(); },
                                 .playOnline = [this] { PlayOnlineClick(); },
                                 .rules = [this](QObject* item) { ReglerClick(item); },
                                 .undo = [this] { UndoClick(); },
                                 .leaveTable = [this] { LeaveTableClick(); },
                                 .exit = [this] { Avsluta1Click(); },
                                 .sound = [this] { LjudClick(); },
                                 .turnSound = [this] { TurnSoundClick(); },
                                 .coach = [this] { CoachClick(); },
                                 .chanceToWin = [this] { ChanceToWinClick(); },
                                 .wholeTable = [this] { WholeTableClick(); },
                                 .players = [this] { PlayerSettingsClick(); },
                                 .settings = [this] { SettingsClick(); },
                                 .zoomIn = [this] { cardZoom_->ZoomIn(); },
                                 .zoomOut = [this] { cardZoom_->ZoomOut(); },
                                 .actualSize = [this] { cardZoom_->ActualSize(); },
                                 .help = [this] { Hjlp2Click(); },
                                 .about = [this] { Om1Click(); },
                                 .optionsOpening = [this] { cardZoom_->UpdateItems(); }});
}

void TForm1::BuildCard() {
    panel_ = new CardPanel(this);
    setCentralWidget(panel_);
    cardArea_ = panel_;
    panel_->Build();
    card_ = new CardControls(*this, *panel_, [this] { NoteGameChange(); });
}

void TForm1::ApplyLayout() {
    // DiceCount follows the rule set.
    if (state_.DiceCount != InfoOf(state_.ActiveRules).diceCount) session_.SetRules(state_.ActiveRules);
    cardZoom_->LayOut([this] {
        panel_->Layout(state_.ActiveRules);
        // The window follows through its layout's fixed size constraint; a resize keeps its place
        // on the screen.
        layout()->activate();
    });
}

void TForm1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (centred_) return;
    centred_ = true;
    CentreOnScreen(this);
    // After the first frame, when the platform's frame around the window is known: whether a zoom
    // chosen before fits (the card's own size always does; its items wait for the menu or a key),
    // and on another screen again.
    cardZoom_->FirstShown();
    // After the first frame: the coach's engine is never part of the start-up.
    if (windowSettings_.CoachOn) QMetaObject::invokeMethod(tools_, &ToolWindows::ShowCoach, Qt::QueuedConnection);
    if (windowSettings_.ScoreSheetOn)
        QMetaObject::invokeMethod(tools_, &ToolWindows::ShowScoreSheet, Qt::QueuedConnection);
    // Nor the records file.
    QMetaObject::invokeMethod(records_, &RecordsKeeper::Open, Qt::QueuedConnection);
}

bool TForm1::focusNextPrevChild(bool next) {
    if (QWidget* focus = QApplication::focusWidget(); focus == nullptr || focus == this) {
        QKeyEvent tab(QEvent::KeyPress, next ? Qt::Key_Tab : Qt::Key_Backtab, Qt::NoModifier);
        if (cellKeys_->Key(&tab)) return true;
    }
    return QMainWindow::focusNextPrevChild(next);
}

void TForm1::keyPressEvent(QKeyEvent* event) {
    if (!keys_->Take(event)) QMainWindow::keyPressEvent(event);
}

void TForm1::ShareGameKeys(QWidget* window) { keys_->Share(window); }

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && keys_->Take(static_cast<QKeyEvent*>(event))) return true;
    return QMainWindow::eventFilter(watched, event);
}

// --- GameDisplay ---

void TForm1::ShowCard(const CardView& card) { card_->ShowCard(card); }
void TForm1::ShowHints(const HintMarks& bold) { card_->ShowHints(bold); }
void TForm1::ClearHints() { card_->ClearHints(); }
void TForm1::ShowDie(int die, int picture) { card_->ShowDie(die, picture); }
void TForm1::EnableDice(bool enabled) { card_->EnableDice(enabled); }
void TForm1::EnableThrow(bool enabled) { card_->EnableThrow(enabled); }
void TForm1::ShowWhoseTurn() { card_->ShowWhoseTurn(); }

void TForm1::EnableUndo(bool enabled) {
    // At a table only the mover takes a booking back.
    MainMenu::State items = menu_->Shown();
    items.undo = enabled && (!AtTable() || TableGame()->LocalPerson(state_.BookingPlayer()));
    menu_->Refresh(items);
    NoteGameChange();
}

void TForm1::PlaySound(SoundEvent event) {
    if (event == SoundEvent::HighScoreSound && !highScores_->Own()) return;
    sound_->Play(QString::fromStdString(windowSettings_.SoundFile[static_cast<int>(event)]));
}

void TForm1::ShowPlayersWindow(const PlayersView& players) { playersWindow_.Show(players); }
void TForm1::ClosePlayersWindow() { playersWindow_.Close(); }
void TForm1::RefreshPlayersWindow(const PlayersView& players) { playersWindow_.Refresh(players); }

QString TForm1::ShownSeatName(int seat) const {
    if (AtTable() && seat >= 1 && seat <= state_.PlayerCount) return TableGame()->SeatName(seat);
    return TPlayerSettings::SeatName(state_, seat);
}

std::optional<std::string> TForm1::AskHighScoreName(const std::optional<std::string>& prefill) {
    return highScores_->AskName(prefill);
}

void TForm1::HighScoreInserted() { highScores_->Inserted(); }

void TForm1::ShowHighScoreDialog() { highScores_->ShowDialog(); }

void TForm1::ShowNoHighScore() { highScores_->ShowNone(); }

// --- Menu commands ---

void TForm1::NyttspelClick() {
    if (AtTable()) {
        if (!TableGame()->Finished()) return;
        EndTableGame();
        return;
    }
    session_.NewGame();
    TurnFollowed();
}

void TForm1::Topplista1Click() { highScores_->ShowTable(); }

void TForm1::StatisticsClick() { recordsWindows_->ShowStatistics(); }

void TForm1::ReviewLastClick() { recordsWindows_->ReviewLast(); }

StatisticsLoader& TForm1::StatisticsWindow() { return recordsWindows_->Statistics(); }

bool TForm1::ResumeGame(const SavedGame& game) {
    if (!ValidateSavedGame(game).empty()) return false;
    const RuleSet before = state_.ActiveRules;
    ClosePlayersWindow();
    state_.ActiveRules = game.rules;
    ApplyLayout();
    // The computer seats follow the restored game as they follow a new one.
    const bool stopped = computers_->Stopped();
    computers_->SetStopped(false);
    if (!session_.Restore(game)) {
        computers_->SetStopped(stopped);
        state_.ActiveRules = before;
        ApplyLayout();
        return false;
    }
    menu_->CheckRules(game.rules);
    if (game.rules != before) {
        try {
            config_.StoreRules(game.rules);
        } catch (const ConfigWriteError& error) {
            ReportWriteError(error);
        }
    }
    overSeen_ = state_.GameOver;
    TurnFollowed();
    return true;
}

void TForm1::ReglerClick(QObject* sender) {
    const std::optional<RuleSet> chosen = menu_->RulesOf(sender);
    if (!chosen) return;
    if (AtTable()) {
        if (!TableGame()->Finished()) {
            menu_->CheckRules(state_.ActiveRules);
            return;
        }
        EndTableGame();
    }
    // The exclusive group takes the check mark off the other four items.
    menu_->CheckRules(*chosen);
    session_.SetRules(*chosen);
    ApplyLayout();
    // The layout already belongs to the new rule set, so the game must follow it, also when the
    // rule set could not be stored. The error box runs an event loop of its own, in which the
    // coach and the computer may look at the game: they see the new rule set's game whole.
    std::optional<ConfigWriteError> failed;
    try {
        config_.StoreRules(*chosen);
    } catch (const ConfigWriteError& error) {
        failed = error;
    }
    session_.NewGame();
    TurnFollowed();
    if (failed) ReportWriteError(*failed);
}

void TForm1::UndoClick() { ApplyMove(Move::Undo()); }

void TForm1::Avsluta1Click() { close(); }

void TForm1::LjudClick() {
    // The item is checkable, so the click has already inverted its check mark.
    state_.SoundOn = menu_->Ljud->isChecked();
    try {
        config_.StoreSound(state_.SoundOn);
    } catch (const ConfigWriteError& error) {
        ReportWriteError(error);
    }
}

void TForm1::CoachClick() {
    // The item is checkable, so the click has already inverted its check mark.
    tools_->Switch(ToolWindows::Tool::Coach, menu_->Coach->isChecked());
    try {
        config_.StoreCoach(windowSettings_.CoachOn);
    } catch (const ConfigWriteError& error) {
        ReportWriteError(error);
    }
}

bool TForm1::CoachShown() const { return tools_->CoachShown(); }

void TForm1::PlaceCoach() { tools_->PlaceCoach(); }

void TForm1::AskChances() { tools_->AskChances(); }

void TForm1::ShowStandings() { tools_->ShowStandings(); }

void TForm1::NoteGameChange() {
    if (cellKeys_ != nullptr) cellKeys_->Follow();
    if (tableView_ != nullptr) tableView_->GameChanged();
    if (sheet_ != nullptr || coach_ != nullptr || standings_ != nullptr || tableView_ != nullptr) AskChances();
    if (coach_ == nullptr || !coach_->isVisible() || coachRefreshQueued_) return;
    coachRefreshQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            coachRefreshQueued_ = false;
            if (coach_ == nullptr || !coach_->isVisible()) return;
            coach_->SetApplyAllowed(!ComputerTurn());
            coach_->Refresh();
            // A new card size, or the players' window shown where the coach stands.
            const QRect frame = coach_->frameGeometry();
            const bool players = players_ != nullptr && players_->isVisible();
            if (frame.intersects(frameGeometry()) || (players && frame.intersects(players_->frameGeometry())))
                PlaceCoach();
        },
        Qt::QueuedConnection);
}

void TForm1::ScoreSheetClick() {
    // The item is checkable, so the click has already inverted its check mark.
    tools_->Switch(ToolWindows::Tool::ScoreSheet, menu_->ScoreSheet->isChecked());
    try {
        config_.StoreScoreSheet(windowSettings_.ScoreSheetOn);
    } catch (const ConfigWriteError& error) {
        ReportWriteError(error);
    }
}

void TForm1::ChanceToWinClick() {
    const bool on = menu_->ChanceToWin->isChecked();
    tools_->Switch(ToolWindows::Tool::ChanceRow, on);
    try {
        config_.StoreChanceToWin(on);
    } catch (const ConfigWriteError& error) {
        ReportWriteError(error);
    }
}

void TForm1::TurnSoundClick() {
    try {
        config_.StoreTurnSound(menu_->TurnSound->isChecked());
    } catch (const ConfigWriteError& error) {
        ReportWriteError(error);
    }
}

void TForm1::WholeTableClick() {
    // The item is checkable, so the click has already inverted its check mark.
    ShowTableView(menu_->WholeTable->isChecked());
    try {
        config_.StoreWholeTable(menu_->WholeTable->isChecked());
    } catch (const ConfigWriteError& error) {
        ReportWriteError(error);
    }
}

bool TForm1::TableViewShown() const { return tableView_ != nullptr && centralWidget() == tableView_; }

void TForm1::ShowTableView(bool on) {
    if (on == TableViewShown()) return;
    const bool coach = CoachShown();
    if (on) {
        if (tableView_ == nullptr) tableView_ = new TableView(*this, *cellKeys_, this);
        takeCentralWidget();
        cardArea_->setParent(this);
        cardArea_->hide();
        setCentralWidget(tableView_);
        tableView_->show();
        // One window for the whole table: the players' window and the Score Sheet are not needed.
        ClosePlayersWindow();
        if (sheet_ != nullptr) sheet_->hide();
        if (coach) {
            coach_->hide();
            tableView_->DockCoach(coach_);
            coach_->show();
        }
        tableView_->Refresh();
        tableView_->ThrowButton()->setFocus();
        AskChances();
    } else {
        tableView_->UndockCoach();
        takeCentralWidget();
        tableView_->setParent(this);
        tableView_->hide();
        setCentralWidget(cardArea_);
        cardArea_->show();
        panel_->ThrowButton()->setFocus();
        if (state_.PlayerCount > 1 && !state_.GameOver) ShowPlayersWindow(session_.PlayersContents());
        tools_->ShowScoreSheet();
        if (coach) tools_->ShowCoach();
    }
    // The sheet's switch is kept, and acts again with the card.
    menu_->ScoreSheet->setEnabled(!on);
    layout()->activate();
}

void TForm1::StandingsClick() {
    if (menu_->StandingsItem->isChecked()) {
        ShowStandings();
    } else if (standings_ != nullptr && !state_.GameOver) {
        standings_->hide();
    }
}

void TForm1::PlayerSettingsClick() {
    if (AtTable()) {
        if (!TableGame()->Finished()) return;
        EndTableGame();
    }
    const int old = state_.PlayerCount;
    const auto oldSeats = state_.Seats;
    ClosePlayersWindow();
    if (playerSettings_ == nullptr) playerSettings_ = new TPlayerSettings(state_, this);
    playerSettings_->OfferLastTable(config_.LoadLastTable());
    if (playerSettings_->exec() == QDialog::Accepted && state_.PlayerCount > 1) {
        LastTable table;
        table.count = state_.PlayerCount;
        for (int i = 0; i < kMaxPlayers; ++i) {
            table.names[static_cast<std::size_t>(i)] = state_.PlayerName[i + 1];
            table.seats[static_cast<std::size_t>(i)] = state_.Seats[i + 1];
        }
        try {
            config_.StoreLastTable(table);
        } catch (const ConfigWriteError& error) {
            ReportWriteError(error);
        }
    }
    if (state_.PlayerCount > 1) ShowPlayersWindow(session_.PlayersContents());
    bool seatsChanged = false;
    for (int p = 1; p <= state_.PlayerCount; ++p) seatsChanged = seatsChanged || state_.Seats[p] != oldSeats[p];
    if (state_.PlayerCount != old || seatsChanged) session_.NewGame();
    GameMoved();
}

void TForm1::ShowBelowCard(QWidget* widget) { belowCard_.Show(widget); }

void TForm1::RemoveBelowCard(QWidget* widget) { belowCard_.Remove(widget); }

OnlineConnection& TForm1::Online() { return access_->Online(); }

Keyring& TForm1::Passwords() { return access_->Passwords(); }

void TForm1::PlayOnlineClick() { access_->PlayOnlineClick(); }

OnlineLobby& TForm1::Lobby() { return access_->Lobby(); }

void TForm1::OnlinePlay() { access_->OnlinePlay(); }

void TForm1::RejoinTable(const TableNote& note) { access_->RejoinTable(note); }

void TForm1::LeaveTableOf(const TableNote& note) { access_->LeaveTableOf(note); }

// Playing a table's game: see window/online_game.*.
void TForm1::PlayOnline(std::unique_ptr<online::OnlineTable> table) {
    if (!table) return;
    if (AtTable()) EndTableGame();
    computers_->Settle();  // no step of a local computer seat is left pending
    if (standings_ != nullptr) standings_->hide();
    table_->Begin(std::move(table));
    UpdateTableItems();
}

GameState TForm1::OwnSetup() const { return table_->OwnSetup(); }

OnlineGame* TForm1::TableGame() const { return table_->Game(); }

void TForm1::SetOnlineTimer(std::unique_ptr<StepTimer> timer) { table_->SetTimer(std::move(timer)); }

int TForm1::CardWidth() const { return centralWidget()->width(); }

void TForm1::NewTableGame() {
    session_.NewGame();
    overSeen_ = false;
}

void TForm1::RestoreTableGame(const SavedGame& game) {
    session_.Restore(game);
    overSeen_ = state_.GameOver;
}

void TForm1::RefreshPlayers() { RefreshPlayersWindow(session_.PlayersContents()); }

void TForm1::LeaveTableClick() {
    if (!AtTable()) return;
    if (!TableGame()->Finished()) {
        if (!AskYesNo(this, tr("Leave the table? The computer plays your seats for the others."))) return;
        TableGame()->Leave();
    }
    EndTableGame();
}

void TForm1::EndTableGame() {
    if (!table_->Stop()) return;
    ClosePlayersWindow();
    table_->RestoreOwnSetup();
    ApplyLayout();
    menu_->CheckRules(state_.ActiveRules);
    overSeen_ = false;
    computers_->SetStopped(false);
    session_.NewGame();
    UpdateTableItems();
    TurnFollowed();
}

void TForm1::UpdateTableItems() {
    MainMenu::State items = menu_->Shown();
    items.atTable = AtTable();
    items.tablePlaying = AtTable() && !TableGame()->Finished();
    menu_->Refresh(items);
    if (AtTable()) menu_->CheckRules(state_.ActiveRules);
}

StrategyService& TForm1::Strategy() {
    if (strategy_ == nullptr) {
        strategy_ = new StrategyService({}, this);
        // The chance row waits for the table and the spreads of the rule set in force.
        connect(strategy_, &StrategyService::Prepared, this, [this] { AskChances(); });
        connect(strategy_, &StrategyService::ChancePrepared, this, [this] { AskChances(); });
    }
    return *strategy_;
}

void TForm1::SettingsClick() {
    if (settings_ == nullptr) settings_ = new TSettings(state_, windowSettings_, config_, this);
    settings_->exec();
    // Hints switched on appear at the next throw or undo; switched off, they go at once.
    if (!state_.HintsOn) ClearHints();
}

void TForm1::Hjlp2Click() {
    if (help_ == nullptr) help_ = new HelpViewer(this);
    help_->ShowContents(helpFile_);
}

void TForm1::Om1Click() { ShowMessage(this, tr("Velkaro 2.2\nReleased: 24th November 97")); }

void TForm1::ReportWriteError(const ConfigWriteError& error) { ShowError(this, QString::fromUtf8(error.what())); }

void TForm1::ThrowClick() { card_->ThrowClick(); }

// --- Computer seats ---

bool TForm1::ComputerTurn() const {
    // At a table: every turn but those of this machine's persons.
    if (AtTable()) return !state_.GameOver && !TableGame()->LocalTurn();
    return !state_.GameOver && IsComputer(state_.Seats[state_.CurrentPlayer]);
}

bool TForm1::ApplyMove(const Move& move) {
    VELKARO_CHECK(FitsRules(move, state_.ActiveRules), "a move fits the rule set in force");
    // At a table this machine's person's move goes to the table, which sends it; it comes back
    // as the table's, which OnlineGame applies here.
    if (AtTable() && !TableGame()->Applying()) return table_->Send(move);
    return session_.Apply(move);
}

void TForm1::SetComputerTimer(std::unique_ptr<StepTimer> timer) { computers_->SetTimer(std::move(timer)); }

bool TForm1::DemonstrationStopped() const { return computers_->Stopped(); }

bool TForm1::HelpShown() const { return help_ != nullptr && help_->isVisible(); }

// Runs before every menu command's own handler, from the menu or by its shortcut.
void TForm1::BeforeMenuCommand(const QAction* action) { computers_->BeforeCommand(menu_->Restarts(action)); }

void TForm1::GameMoved() {
    records_->SeatsChanged();
    if (sheet_ != nullptr) sheet_->GameChanged();
    computers_->FollowSeats();
    TurnFollowed();
}

void TForm1::TurnFollowed() {
    // At a table the table's own computer plays (OnlineGame).
    computers_->Follow();
    ShowWhoseTurn();
    turnCue_->Follow();
    const bool ended = state_.GameOver && !overSeen_;
    overSeen_ = state_.GameOver;
    // The standings stay until the next game starts, and all through it when asked for.
    if (!state_.GameOver && menu_->StandingsItem->isChecked() && !AtTable()) {
        ShowStandings();
    } else if (!state_.GameOver && standings_ != nullptr) {
        standings_->hide();
    }
    if (ended && state_.PlayerCount >= 2) {
        ShowStandings();
    } else if (ended && computers_->AnyInPlay()) {
        ShowFinalTotals();
    }
    if (ended && AtTable()) highScores_->TableEntries();
}

void TForm1::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && turnCue_) turnCue_->Activated();
}

// A computer playing alone ends its game with its total, which no high-score step shows.
void TForm1::ShowFinalTotals() {
    const PlayersView players = Labelled(session_.PlayersContents());
    QString text = tr("The game is over.") + QLatin1Char('\n');
    for (int p = 1; p <= state_.PlayerCount; ++p) {
        const auto k = static_cast<std::size_t>(p - 1);
        text += QLatin1Char('\n') +
                tr("%1: %2").arg(QString::fromStdString(players.names[k]), QString::fromStdString(players.totals[k]));
    }
    ShowMessage(this, text);
}

// --- Zoom ---

double TForm1::ZoomFactor() const { return cardZoom_->Factor(); }

void TForm1::FollowZoom(QObject* context, std::function<void()> follow) {
    connect(this, &TForm1::ZoomChanged, context, [follow = std::move(follow)] { follow(); });
}

}  // namespace velkaro
