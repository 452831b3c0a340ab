/*
 * Builds the Game, Options and Help menus on the window's bar and turns a click or shortcut into
 * two calls, first `before` and then the item's own command. The constructor makes the items once
 * and keeps pointers to them. From then on Refresh switches items on, off or out of sight from a
 * State, and CheckRules moves the mark among the rule sets. Restarts and RulesOf tell what an item
 * stands for by comparing its pointer with the kept ones, never by its caption or object name.
 */
#include "window/main_menu.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <algorithm>

#include "dialogs/captions.h"

namespace velkaro {

namespace {

// The items' texts are the main window's.
QString Text(const char* source) { return QCoreApplication::translate("velkaro::TForm1", source); }

// A string_view need not end in a null character, so its length goes along; the cast is there
// because QString counts in the signed qsizetype.
QString FromView(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

// The window is the parent and so deletes this object. The lambdas below copy the commands they
// need, so `commands` may go once the constructor returns; each must hold a target, since calling
// an empty std::function throws.
MainMenu::MainMenu(QMainWindow& window, Commands commands) : QObject(&window) {
    QMenuBar* bar = window.menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    const auto item = [this, &commands](QMenu* menu, const char* name, const char* caption, QKeySequence shortcut,
                                        std::function<void()> click) {
        // The caption is translated here, when the item is made. QT_TRANSLATE_NOOP at the calls
        // only marks the text for the translation tools and returns it unchanged.
        QAction* action = menu->addAction(Text(caption));
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(shortcut);
        // Qt runs the slots of a signal in the order they were connected, so this connection must
        // stay ahead of the next for `before` to precede the command.
        connect(action, &QAction::triggered, this, [before = commands.before, action] { before(action); });
        connect(action, &QAction::triggered, this, std::move(click));
        return action;
    };
    const auto separator = [](QMenu* menu, const char* name) {
        menu->addSeparator()->setObjectName(QString::fromLatin1(name));
    };

    QMenu* game = bar->addMenu(QCoreApplication::translate("velkaro::TForm1", "&Game"));
    game->setObjectName(QStringLiteral("Game"));
    Nyttspel = item(game, "Nyttspel", QT_TRANSLATE_NOOP("velkaro::TForm1", "&New Game"), Qt::Key_F2, commands.newGame);
    Topplista1 = item(game, "Topplista1", QT_TRANSLATE_NOOP("velkaro::TForm1", "&High Scores..."), Qt::Key_F3,
                      commands.highScores);
    ScoreSheet =
        item(game, "ScoreSheet", QT_TRANSLATE_NOOP("velkaro::TForm1", "Score &Sheet"), Qt::Key_F5, commands.scoreSheet);
    // Qt flips the mark of a checkable item before it emits triggered, so the command already
    // reads the new value. setChecked from code emits no triggered and so moves the mark without
    // running the command.
    ScoreSheet->setCheckable(true);
    StandingsItem = item(game, "Standings", QT_TRANSLATE_NOOP("velkaro::TForm1", "St&andings"), {}, commands.standings);
    StandingsItem->setCheckable(true);
    Statistics =
        item(game, "Statistics", QT_TRANSLATE_NOOP("velkaro::TForm1", "S&tatistics..."), {}, commands.statistics);
    ReviewLast =
        item(game, "ReviewLast", QT_TRANSLATE_NOOP("velkaro::TForm1", "Re&view Last Game..."), {}, commands.reviewLast);
    // Off as State's default says, until Refresh is given a State with `review` set.
    ReviewLast->setEnabled(false);
    OnlineItem =
        item(game, "PlayOnline", QT_TRANSLATE_NOOP("velkaro::TForm1", "Play &Online..."), {}, commands.playOnline);
    separator(game, "N2");
    QMenu* rules = game->addMenu(QCoreApplication::translate("velkaro::TForm1", "&Rules"));
    rules->setObjectName(QStringLiteral("Rules"));
    ruleItems_ = new QActionGroup(this);
    ruleItems_->setExclusive(true);
    // The loop has to reach every RuleSet: Refresh and CheckRules use the entries of ruleItem_
    // without testing for null.
    for (RuleSet set : RulesMenuOrder()) {
        const RuleSetInfo& info = InfoOf(set);
        QAction* action = rules->addAction(RulesMenuCaption(set));
        action->setObjectName(FromView(info.menuItem));
        action->setCheckable(true);
        ruleItems_->addAction(action);
        // Indexed by the enum's value, not by the place in the menu, so the menu's order can
        // change without touching the lookups.
        ruleItem_[static_cast<std::size_t>(set)] = action;
        // Rule items do not go through `item`, because their command takes the action as an
        // argument. One slot makes both calls, which keeps `before` first here too.
        connect(action, &QAction::triggered, this, [before = commands.before, chosen = commands.rules, action] {
            before(action);
            chosen(action);
        });
    }
    separator(game, "N4");
    Undo = item(game, "Undo", QT_TRANSLATE_NOOP("velkaro::TForm1", "Undo"), Qt::Key_Delete, commands.undo);
    LeaveTable =
        item(game, "LeaveTable", QT_TRANSLATE_NOOP("velkaro::TForm1", "&Leave the Table"), {}, commands.leaveTable);
    // Hidden until Refresh is given a State with `atTable` set.
    LeaveTable->setVisible(false);
    separator(game, "N1");
    Avsluta1 = item(game, "Avsluta1", QT_TRANSLATE_NOOP("velkaro::TForm1", "E&xit"), {}, commands.exit);

    QMenu* options = bar->addMenu(QCoreApplication::translate("velkaro::TForm1", "&Options"));
    options->setObjectName(QStringLiteral("Regler"));
    Ljud = item(options, "Ljud", QT_TRANSLATE_NOOP("velkaro::TForm1", "S&ound"), {}, commands.sound);
    Ljud->setCheckable(true);
    // The one switch that starts ticked; the others start clear until the window sets them.
    Ljud->setChecked(true);
    Coach = item(options, "Coach", QT_TRANSLATE_NOOP("velkaro::TForm1", "&Coach"), Qt::Key_F4, commands.coach);
    Coach->setCheckable(true);
    ChanceToWin =
        item(options, "ChanceToWin", QT_TRANSLATE_NOOP("velkaro::TForm1", "Chance to &Win"), {}, commands.chanceToWin);
    ChanceToWin->setCheckable(true);
    WholeTable = item(options, "WholeTable", QT_TRANSLATE_NOOP("velkaro::TForm1", "Whole &Table"),
                      QKeySequence(Qt::CTRL | Qt::Key_T), commands.wholeTable);
    WholeTable->setCheckable(true);
    TurnSound = item(options, "TurnSound", QT_TRANSLATE_NOOP("velkaro::TForm1", "T&urn Sound"), {}, commands.turnSound);
    TurnSound->setCheckable(true);
    separator(options, "N3");
    PlayerSettings =
        item(options, "PlayerSettings", QT_TRANSLATE_NOOP("velkaro::TForm1", "&Players..."), {}, commands.players);
    Settings = item(options, "Settings", QT_TRANSLATE_NOOP("velkaro::TForm1", "&Settings..."), {}, commands.settings);
    separator(options, "N6");
    // setShortcuts below replaces the whole list, including the shortcut given here, which is why
    // Ctrl+Plus is named again there.
    ZoomIn = item(options, "ZoomIn", QT_TRANSLATE_NOOP("velkaro::TForm1", "Zoom &In"),
                  QKeySequence(Qt::CTRL | Qt::Key_Plus), commands.zoomIn);
    // Ctrl+= too: the key that carries "+" where a shift gives it.
    ZoomIn->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    ZoomOut = item(options, "ZoomOut", QT_TRANSLATE_NOOP("velkaro::TForm1", "&Zoom Out"),
                   QKeySequence(Qt::CTRL | Qt::Key_Minus), commands.zoomOut);
    ActualSize = item(options, "ActualSize", QT_TRANSLATE_NOOP("velkaro::TForm1", "&Actual Size"),
                      QKeySequence(Qt::CTRL | Qt::Key_0), commands.actualSize);
    // The zoom items say so when the card would not fit the screen at a larger step. Whether it
    // would is measured when the menu opens, not for the first frame.
    options->setToolTipsVisible(true);
    // aboutToShow comes before the menu is drawn, so a Refresh made from this command still shows
    // in the opening menu. A zoom shortcut opens no menu and goes by the state last set.
    connect(options, &QMenu::aboutToShow, this, commands.optionsOpening);

    QMenu* help = bar->addMenu(QCoreApplication::translate("velkaro::TForm1", "&Help"));
    help->setObjectName(QStringLiteral("Hjlp1"));
    Hjlp2 = item(help, "Hjlp2", QT_TRANSLATE_NOOP("velkaro::TForm1", "&Help"), Qt::Key_F1, commands.help);
    separator(help, "N5");
    Om1 = item(help, "Om1", QT_TRANSLATE_NOOP("velkaro::TForm1", "&About..."), {}, commands.about);
}

// Sets every part from `state`, not just what changed. A caller that means to change one part
// should start from a copy of Shown(), or the other parts fall back to State's defaults.
void MainMenu::Refresh(const State& state) {
    shown_ = state;
    LeaveTable->setVisible(state.atTable);
    LeaveTable->setEnabled(state.atTable);
    // New Game, the player setup and the rule sets are the same items that Restarts names. A
    // disabled item also ignores its shortcut, so F2 does nothing while a table's game goes on.
    Nyttspel->setEnabled(!state.tablePlaying);
    PlayerSettings->setEnabled(!state.tablePlaying);
    for (QAction* rule : ruleItem_) rule->setEnabled(!state.tablePlaying);
    Undo->setEnabled(state.undo);
    ReviewLast->setEnabled(state.review);
    ZoomIn->setEnabled(state.zoomIn);
    ZoomIn->setToolTip(state.zoomInTip);
    ZoomOut->setEnabled(state.zoomOut);
    ActualSize->setEnabled(state.actualSize);
}

// Only the mark moves: setChecked does not emit triggered, so neither `before` nor the `rules`
// command runs.
void MainMenu::CheckRules(RuleSet rules) { ruleItem_[static_cast<std::size_t>(rules)]->setChecked(true); }

bool MainMenu::Restarts(const QAction* action) const {
    return action == Nyttspel || action == PlayerSettings ||
           std::find(ruleItem_.begin(), ruleItem_.end(), action) != ruleItem_.end();
}

// Takes a plain QObject so that a signal's sender can be passed without a cast. Each rule set has
// an action of its own, so at most one matches; another sender, or null, is no rule set's item and
// gives an empty result.
std::optional<RuleSet> MainMenu::RulesOf(const QObject* sender) const {
    std::optional<RuleSet> chosen;
    for (RuleSet set : RulesMenuOrder()) {
        if (ruleItem_[static_cast<std::size_t>(set)] == sender) chosen = set;
    }
    return chosen;
}

}  // namespace velkaro
