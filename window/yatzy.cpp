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
#include "dialogs/messages.h"
#include "dialogs/placement.h"
#include "dialogs/players_window.h"
#include "online/online_table.h"
#include "window/card_controls.h"
#include "window/card_font.h"
#include "window/card_panel.h"
#include "window/card_widgets.h"
#include "window/card_zoom.h"
#include "window/cell_keys.h"
#include "window/computer_seats.h"
#include "window/game_flow.h"
#include "window/game_keys.h"
#include "window/high_score_steps.h"
#include "window/main_menu.h"
#include "window/menu_dialogs.h"
#include "window/online_access.h"
#include "window/online_game.h"
#include "window/online_lobby.h"
#include "window/records_keeper.h"
#include "window/records_windows.h"
#include "window/sound_player.h"
#include "window/strategy_service.h"
#include "window/table_play.h"
#include "window/tool_windows.h"
#include "window/turn_cue.h"

namespace velkaro {

namespace {

// The main window's title, as the program's name and version.
const QString kWindowTitle = QStringLiteral("Velkaro 2.2");

}  // namespace

TForm1::TForm1(std::unique_ptr<RandomSource> random, QString configPath, std::optional<QString> recordsPath,
               QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      config_(configPath.isEmpty() ? ConfigurationFilePath() : std::move(configPath)),
      display_(
          {card_, playersWindow_, menu_, sound_, windowSettings_, highScores_, table_, [this] { NoteGameChange(); }}),
      session_(display_, std::make_unique<TableFaces>(random ? std::move(random) : std::make_unique<StdRandomSource>()),
               std::make_unique<SystemClock>()),
      state_(session_.Setup()),
      belowCard_(*this),
      playersWindow_({*this, [this] { return cardZoom_->Step(); }, [this] { return TableViewShown(); },
                      [this](QWidget* window) { ShareGameKeys(window); }, [this] { NoteGameChange(); }}),
      players_(playersWindow_.Made()),
      cardZoom_(new CardZoom({*this, state_, windowSettings_, config_, sumCaptions_, belowCard_, panel_, menu_,
                              players_, tools_, [this] { ApplyLayout(); },
                              [this](const ConfigWriteError& error) { ReportWriteError(error); }})),
      wholeTable_({*this, *this, state_, cellKeys_, panel_, tools_, menu_, [this] { ClosePlayersWindow(); },
                   [this] { playersWindow_.Show(session_.PlayersContents()); }}),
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
                           session_, [this](int seat) { return ShownSeatName(seat); }, wholeTable_.View(),
                           [this] { return TableViewShown(); }, [this] { Lobby().Rematch(); },
                           [this] { return access_->LobbyMade() != nullptr && access_->LobbyMade()->CanRematch(); }})) {
    highScores_ = std::make_unique<HighScoreSteps>(
        HighScoreSteps::Context{this, state_, session_, config_, [this] { return table_->Game(); },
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
    access_ =
        new OnlineAccess({*this, *this, *records_, [this](const ConfigWriteError& error) { ReportWriteError(error); }});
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
    dialogs_ = std::make_unique<MenuDialogs>(
        MenuDialogs::Context{*this, state_, windowSettings_, config_, helpFile_, [this] { card_->ClearHints(); },
                             [this](const ConfigWriteError& error) { ReportWriteError(error); }});
    flow_ = std::make_unique<GameFlow>(
        GameFlow::Parts{*this, state_, session_, config_, *table_, *computers_, *turnCue_, *highScores_, *records_,
                        *tools_, *menu_, *dialogs_, wholeTable_, *cellKeys_},
        GameFlow::Steps{[this] { ApplyLayout(); }, [this] { ShowWhoseTurn(); }, [this] { card_->UpdateThrowName(); },
                        [this] { playersWindow_.Show(session_.PlayersContents()); }, [this] { ClosePlayersWindow(); },
                        [this]() -> QWidget* { return players_; },
                        [this](const ConfigWriteError& error) { ReportWriteError(error); }});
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
    if (config_.WholeTable()) wholeTable_.Show(true);
    // The session's observers, in the order they are told: the coach's record, the records, the
    // game's flow; the Score Sheet and the computer seats join when they are made.
    session_.AddObserver(coachTracker_);
    session_.AddObserver(*records_);
    session_.AddObserver(*flow_);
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
    session_.RemoveObserver(*flow_);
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

void TForm1::ShowWhoseTurn() { card_->ShowWhoseTurn(); }
void TForm1::ClosePlayersWindow() { playersWindow_.Close(); }
QString TForm1::ShownSeatName(int seat) const { return table_->SeatName(seat); }

// --- Menu commands ---

void TForm1::NyttspelClick() { flow_->NewGame(); }
void TForm1::Topplista1Click() { highScores_->ShowTable(); }
void TForm1::StatisticsClick() { recordsWindows_->ShowStatistics(); }
void TForm1::ReviewLastClick() { recordsWindows_->ReviewLast(); }
StatisticsLoader& TForm1::StatisticsWindow() { return recordsWindows_->Statistics(); }
bool TForm1::ResumeGame(const SavedGame& game) { return flow_->Resume(game); }
void TForm1::ReglerClick(QObject* sender) { flow_->ChooseRules(sender); }
void TForm1::UndoClick() { ApplyMove(Move::Undo()); }
void TForm1::Avsluta1Click() { close(); }

// The switches of the Options menu. Each item is checkable, so the click has already inverted its
// check mark; the switch is stored at once.
void TForm1::LjudClick() {
    state_.SoundOn = menu_->Ljud->isChecked();
    StoreSwitch(&Configuration::StoreSound, state_.SoundOn);
}

void TForm1::CoachClick() {
    tools_->Switch(ToolWindows::Tool::Coach, menu_->Coach->isChecked());
    StoreSwitch(&Configuration::StoreCoach, windowSettings_.CoachOn);
}

void TForm1::ScoreSheetClick() {
    tools_->Switch(ToolWindows::Tool::ScoreSheet, menu_->ScoreSheet->isChecked());
    StoreSwitch(&Configuration::StoreScoreSheet, windowSettings_.ScoreSheetOn);
}

void TForm1::ChanceToWinClick() {
    tools_->Switch(ToolWindows::Tool::ChanceRow, menu_->ChanceToWin->isChecked());
    StoreSwitch(&Configuration::StoreChanceToWin, menu_->ChanceToWin->isChecked());
}

void TForm1::TurnSoundClick() { StoreSwitch(&Configuration::StoreTurnSound, menu_->TurnSound->isChecked()); }

void TForm1::WholeTableClick() {
    wholeTable_.Show(menu_->WholeTable->isChecked());
    StoreSwitch(&Configuration::StoreWholeTable, menu_->WholeTable->isChecked());
}

void TForm1::StoreSwitch(void (Configuration::*store)(bool), bool on) {
    try {
        (config_.*store)(on);
    } catch (const ConfigWriteError& error) {
        ReportWriteError(error);
    }
}

bool TForm1::CoachShown() const { return tools_->CoachShown(); }

void TForm1::NoteGameChange() {
    if (flow_) flow_->NoteGameChange();
}

void TForm1::StandingsClick() { flow_->StandingsSwitched(); }
void TForm1::PlayerSettingsClick() { flow_->PlayerSetup(); }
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
void TForm1::PlayOnline(std::unique_ptr<online::OnlineTable> table) { flow_->BeginTable(std::move(table)); }
GameState TForm1::OwnSetup() const { return table_->OwnSetup(); }
bool TForm1::AtTable() const { return table_->Active(); }
OnlineGame* TForm1::TableGame() const { return table_->Game(); }
void TForm1::SetOnlineTimer(std::unique_ptr<StepTimer> timer) { table_->SetTimer(std::move(timer)); }
int TForm1::CardWidth() const { return centralWidget()->width(); }
void TForm1::NewTableGame() { flow_->NewTableGame(); }
void TForm1::RestoreTableGame(const SavedGame& game) { flow_->RestoreTableGame(game); }
void TForm1::RefreshPlayers() { playersWindow_.Refresh(session_.PlayersContents()); }
void TForm1::LeaveTableClick() { flow_->LeaveTable(); }
void TForm1::UpdateTableItems() { flow_->UpdateTableItems(); }

StrategyService& TForm1::Strategy() {
    if (strategy_ == nullptr) {
        strategy_ = new StrategyService({}, this);
        // The chance row waits for the table and the spreads of the rule set in force.
        connect(strategy_, &StrategyService::Prepared, this, [this] { tools_->AskChances(); });
        connect(strategy_, &StrategyService::ChancePrepared, this, [this] { tools_->AskChances(); });
    }
    return *strategy_;
}

void TForm1::SettingsClick() { dialogs_->Settings(); }
void TForm1::Hjlp2Click() { dialogs_->Help(); }
void TForm1::Om1Click() { dialogs_->About(); }
void TForm1::ReportWriteError(const ConfigWriteError& error) { ShowError(this, QString::fromUtf8(error.what())); }
void TForm1::ThrowClick() { card_->ThrowClick(); }

// --- Computer seats ---

bool TForm1::ComputerTurn() const { return table_->ComputerTurn(); }
bool TForm1::ApplyMove(const Move& move) { return table_->Apply(move); }
void TForm1::SetComputerTimer(std::unique_ptr<StepTimer> timer) { computers_->SetTimer(std::move(timer)); }
bool TForm1::DemonstrationStopped() const { return computers_->Stopped(); }
bool TForm1::PlaysComputerSeats() const { return table_->PlaysComputerSeats(); }
bool TForm1::HelpShown() const { return dialogs_->HelpShown(); }

// Runs before every menu command's own handler, from the menu or by its shortcut.
void TForm1::BeforeMenuCommand(const QAction* action) { computers_->BeforeCommand(menu_->Restarts(action)); }
void TForm1::GameMoved() { flow_->GameMoved(); }

void TForm1::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && turnCue_) turnCue_->Activated();
}

// --- Zoom ---

double TForm1::ZoomFactor() const { return cardZoom_->Factor(); }

void TForm1::FollowZoom(QObject* context, std::function<void()> follow) {
    connect(this, &TForm1::ZoomChanged, context, [follow = std::move(follow)] { follow(); });
}

}  // namespace velkaro
