// A table's game played in the main window: two TForm1 in this program, each with its own
// configuration and account, signed in to a private prosody (tests/prosody), the table set up
// through the library as the command-line client does and handed to each window at its SeatList.
// The person's moves are clicks on the real controls; the display steps are fired by the test.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "dialogs/players_window.h"
#include "game/rules.h"
#include "online/auto_player.h"
#include "online/online_table.h"
#include "records/record_store.h"
#include "tests/dialogs/modal.h"
#include "tests/game/fakes.h"
#include "tests/online/advice.h"
#include "tests/prosody/prosody_server.h"
#include "tests/prosody/shared_server.h"
#include "tests/prosody/test_account.h"
#include "tests/window/manual_step_timer.h"
#include "tests/window/resident_memory.h"
#include "tests/window/tcp_proxy.h"
#include "window/card_widgets.h"
#include "window/online_connection.h"
#include "window/online_game.h"
#include "window/online_lobby.h"
#include "window/records_keeper.h"
#include "window/score_sheet_window.h"
#include "window/sign_in_dialog.h"
#include "window/yatzy.h"

namespace velkaro::testing {
namespace {

using online::OnlineTable;

using online::SeatSpec;
using online::TableEvent;
using online::XmppAccount;
using online::XmppClient;
using online::XmppLoop;

constexpr qint64 kWait = 60'000;  // ms; a bound against a hang only

// One machine: its window (own configuration; game records only when asked), signed in with its
// account.
struct Machine {
    // `records`: in its own folder, or in the file `recordsFile` when given.
    explicit Machine(const QString& who, bool records = false, const QString& recordsFile = {}) : name(who) {
        auto faces = std::make_unique<ScriptedRandom>();
        window = std::make_unique<TForm1>(std::move(faces), dir.filePath(QStringLiteral("Velkaro.ini")),
                                          !recordsFile.isEmpty() ? recordsFile
                                          : records              ? RecordsPath()
                                                                 : QString());
        auto timer = std::make_unique<ManualStepTimer>();
        steps = timer.get();
        window->SetOnlineTimer(std::move(timer));
        window->show();
    }
    XmppClient& Client() { return window->Online().Client(); }
    QString RecordsPath() const { return dir.filePath(QStringLiteral("games.sqlite")); }
    // Applies every display step due now.
    void Fire() {
        for (int i = 0; i < 1000 && steps && window && window->AtTable() && steps->Fire(); ++i) {
        }
    }
    OnlineGame* Game() const { return window ? window->TableGame() : nullptr; }
    online::Table& Table() { return Game()->Table(); }
    template <typename T>
    T* Find(const QString& objectName) {
        T* found = window->findChild<T*>(objectName);
        EXPECT_NE(found, nullptr) << objectName.toStdString();
        return found;
    }
    QPushButton* Throw() { return Find<QPushButton>(QStringLiteral("Throw")); }
    QString Note() { return Game() ? Game()->NoteText() : QString(); }

    QString name;
    QTemporaryDir dir;
    std::unique_ptr<TForm1> window;
    ManualStepTimer* steps = nullptr;
    std::unique_ptr<OnlineTable> pending;  // until its SeatList hands it to the window
    std::function<qint64()> clock;         // the table's clock when given; else a steady one
    std::vector<std::string> told;         // what its table has told, for a failure's message
};

void Click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center()); }

ScoreCell* CellOf(TForm1& window, Category category) {
    const QString name =
        QString::fromUtf8(InfoOf(category).cell.data(), static_cast<qsizetype>(InfoOf(category).cell.size()));
    return window.findChild<ScoreCell*>(name);
}

// The first free cell of the player on turn, in Category order.
std::optional<Category> FirstFree(const GameState& s) {
    for (int c = 0; c < kCategoryCount; ++c) {
        const auto category = static_cast<Category>(c);
        if (OnCard(s.ActiveRules, category) && s.CellFree(category, 1, s.CurrentPlayer)) return category;
    }
    return std::nullopt;
}

class OnlineWindow : public ::testing::Test {
protected:
    // Bo's server: `server` unless a test gives him one of his own (boServer).
    static ProsodyServer& ServerOf(const QString& name) {
        return name == QLatin1String("bo") && boServer ? *boServer : *server;
    }
    static XmppAccount Account(const QString& name, quint16 port = 0) { return AccountOf(ServerOf(name), name, port); }

    void SetUp() override {
        ASSERT_TRUE(UseSharedServer(server, {QStringLiteral("anna"), QStringLiteral("bo"), QStringLiteral("cy")}));
        anna = std::make_unique<Machine>(QStringLiteral("anna"));
        bo = std::make_unique<Machine>(QStringLiteral("bo"));
    }
    void TearDown() override {
        // A table that a window let go (deleteLater) goes now, while the connection it holds is
        // still there: the test's loop (processEvents) deletes nothing later, and its timer would
        // outlive the connection into the next test of this process.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Each leaves its table before the next test's machines sign in with the same accounts.
        bo.reset();
        anna.reset();
    }

    bool SignIn(Machine& m, quint16 port = 0) {
        m.window->Online().SignIn(Account(m.name, port));
        return WaitUntil([&m] { return m.window->Online().CurrentState() == OnlineConnection::State::Online; }, kWait);
    }

    // The table's SeatList hands the table to the window, in that very handler.
    static void HandOver(Machine& m) {
        if (m.clock) m.pending->SetClock(m.clock);
        QObject::connect(m.pending.get(), &OnlineTable::happened, m.window.get(), [&m](const TableEvent& e) {
            m.told.push_back(std::to_string(static_cast<int>(e.kind)) + " " + e.machine + ": " + e.text);
            if (e.kind == TableEvent::Kind::SeatList && m.pending) m.window->PlayOnline(std::move(m.pending));
        });
    }

    // Anna hosts `rules` and invites bo@localhost; each brings `seats`. A guest given as a library
    // machine (`guestTable`) joins instead of Bo's window.
    void Host(Machine& host, RuleSet rules, std::vector<SeatSpec> seats, const QString& invitee) {
        XmppClient& c = host.Client();
        host.pending = std::make_unique<OnlineTable>(c, c.Self());
        HandOver(host);
        OnlineTable* table = host.pending.get();
        QObject::connect(&c, &XmppClient::roomJoined, table,
                         [table, rules, seats, invitee] { table->Open(rules, {invitee}, seats); });
        c.CreateRoom(server->Conference(), {invitee});
    }
    static void Guest(Machine& guest, std::vector<SeatSpec> seats) {
        XmppClient& c = guest.Client();
        QObject::connect(&c, &XmppClient::invited, guest.window.get(),
                         [&guest, &c, seats](const QString& room, const QString& from) {
                             if (guest.pending || guest.window->AtTable()) return;
                             guest.pending = std::make_unique<OnlineTable>(c, from);
                             HandOver(guest);
                             OnlineTable* table = guest.pending.get();
                             QObject::connect(&c, &XmppClient::roomJoined, table,
                                              [table, seats] { table->Join(seats); });
                             c.JoinRoom(room);
                         });
    }

    // Both windows at the table and its game started.
    bool StartTwo(RuleSet rules, quint16 boPort = 0, quint16 annaPort = 0) {
        if (!SignIn(*anna, annaPort) || !SignIn(*bo, boPort)) return false;
        Guest(*bo, {SeatSpec{SeatKind::Person, "Bo", ""}});
        Host(*anna, rules, {SeatSpec{SeatKind::Person, "Anna", ""}}, Account(QStringLiteral("bo")).jid);
        return Settle([this] {
            return anna->Game() && bo->Game() && anna->Table().CurrentPhase() == online::Table::Phase::Playing &&
                   bo->Table().CurrentPhase() == online::Table::Phase::Playing;
        });
    }

    // Runs the loop, firing every window's display steps, until `done`.
    bool Settle(const std::function<bool()>& done) {
        return WaitUntil(
            [&] {
                for (Machine* m : {anna.get(), bo.get()})
                    if (m) m->Fire();
                return done();
            },
            kWait);
    }
    // Every window shows its table's game as it stands, and the tables agree; else where each
    // machine stands.
    ::testing::AssertionResult CaughtUp() {
        const bool caughtUp = Settle([this] {
            std::optional<online::Hash> agreed;
            for (Machine* m : {anna.get(), bo.get()}) {
                if (!m || !m->Game() || !m->Table().Live(m->Table().Self())) continue;
                const online::Hash digest = online::StateDigest(m->Table().State());
                if (agreed && *agreed != digest) return false;
                agreed = digest;
                if (online::StateDigest(m->window->State()) != online::StateDigest(m->Table().State())) return false;
                if (m->steps->Pending()) return false;
            }
            return true;
        });
        if (caughtUp) return ::testing::AssertionSuccess();
        const auto hex = [](const online::Hash& h) {
            char text[9];
            std::snprintf(text, sizeof text, "%02x%02x%02x%02x", h[0], h[1], h[2], h[3]);
            return std::string(text);
        };
        ::testing::AssertionResult failure = ::testing::AssertionFailure();
        for (Machine* m : {anna.get(), bo.get()}) {
            if (!m || !m->Game()) continue;
            online::Table& t = m->Table();
            failure << "\n"
                    << m->name.toStdString() << ": table step " << t.Step() << " phase "
                    << static_cast<int>(t.CurrentPhase()) << " live " << t.Live(t.Self()) << " digest "
                    << hex(online::StateDigest(t.State())) << ", window digest "
                    << hex(online::StateDigest(m->window->State())) << " player " << m->window->State().CurrentPlayer
                    << " thrown " << m->window->State().Thrown << ", table player " << t.State().CurrentPlayer
                    << " thrown " << t.State().Thrown << ", step pending " << m->steps->Pending() << ", note \""
                    << m->Note().toStdString() << "\"";
            for (const std::string& line : m->told) failure << "\n  " << line;
        }
        return failure;
    }
    Machine& OnTurn() {
        return anna->Table().Controller(anna->Table().State().CurrentPlayer) == anna->Table().Self() ? *anna : *bo;
    }
    Machine& OffTurn() { return &OnTurn() == anna.get() ? *bo : *anna; }

    // The machine on turn throws once and books its first free cell, by clicks.
    void PlayTurn() {
        Machine& mover = OnTurn();
        Machine& other = OffTurn();
        const int player = mover.window->State().CurrentPlayer;
        EXPECT_TRUE(mover.Throw()->isEnabled());
        EXPECT_FALSE(other.Throw()->isEnabled()) << "the other machine's Throw is greyed";
        Click(mover.Throw());
        ASSERT_TRUE(Settle([&] { return mover.window->State().Thrown && other.window->State().Thrown; }));
        // A click on the other machine books nothing.
        const auto free = FirstFree(mover.window->State());
        ASSERT_TRUE(free);
        Click(CellOf(*other.window, *free));
        Click(CellOf(*mover.window, *free));
        ASSERT_TRUE(
            Settle([&] { return mover.window->State().CurrentPlayer != player || mover.window->State().GameOver; }));
        ASSERT_TRUE(CaughtUp());
        EXPECT_EQ(online::StateDigest(anna->window->State()), online::StateDigest(bo->window->State()));
        EXPECT_EQ(online::StateDigest(anna->window->State()), online::StateDigest(anna->Table().State()));
    }

    // Anna and Bo, one person each at a Swedish table whose game has started, play it to the end
    // by clicks; each enters only its own person in its high-score table, and both standings agree.
    void PlayToTheEndAndAgree() {
        // The end's dialogs: each machine's own person enters the name offered, the tables are shown.
        QTimer closer;
        std::vector<QString> entries;
        QObject::connect(&closer, &QTimer::timeout, [&entries] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("Namn"))) entries.push_back(name->text());
            dialog->accept();
        });
        closer.start(20);
        for (int turn = 0; turn < 2 * CategoriesOnCard(RuleSet::Swedish); ++turn) {
            PlayTurn();
            if (HasFatalFailure()) return;
        }
        ASSERT_TRUE(Settle([this] { return anna->window->State().GameOver && bo->window->State().GameOver; }));
        ASSERT_TRUE(CaughtUp());
        // Each entered its own person only.
        EXPECT_EQ(entries.size(), 2u);
        const auto holds = [](const GameState& s, const char* name) {
            for (int rank = 1; rank <= kHighScoreRanks; ++rank)
                if (s.HighScoreName[rank][RuleSet::Swedish] == name) return true;
            return false;
        };
        EXPECT_TRUE(holds(anna->window->State(), "Anna"));
        EXPECT_FALSE(holds(anna->window->State(), "Bo"));
        EXPECT_TRUE(holds(bo->window->State(), "Bo"));
        EXPECT_FALSE(holds(bo->window->State(), "Anna"));
        // The standings of both show the same seats and totals.
        std::vector<QStringList> standings;
        for (Machine* m : {anna.get(), bo.get()}) {
            QWidget* window = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->inherits("velkaro::StandingsWindow") && w->parent() == m->window.get() && w->isVisible())
                    window = w;
            ASSERT_NE(window, nullptr) << m->name.toStdString() << " shows no standings";
            QStringList texts;
            for (QLabel* label : window->findChildren<QLabel*>()) texts << label->text();
            standings.push_back(texts);
        }
        EXPECT_EQ(standings[0], standings[1]);
        EXPECT_EQ(anna->window->State().CardTotal[1], bo->window->State().CardTotal[1]);
        EXPECT_EQ(anna->window->State().CardTotal[2], bo->window->State().CardTotal[2]);
    }

    // Signs `m` in as a player does: "Play Online...", the address, the password and the server
    // typed into the sign-in dialog, and the server's certificate, which no authority of the
    // system signed, trusted by its button when asked. The host's dialog opens once signed in.
    bool SignInByDialog(Machine& m) {
        m.window->findChild<QAction*>(QStringLiteral("PlayOnline"))->trigger();
        SignInDialog* dialog = nullptr;
        if (!WaitUntil([&] { return (dialog = m.window->findChild<SignInDialog*>()) && dialog->isVisible(); }, kWait))
            return false;
        const auto type = [dialog](const char* field, const QString& text) {
            auto* edit = dialog->findChild<QLineEdit*>(QLatin1String(field));
            edit->clear();
            QTest::keyClicks(edit, text);
        };
        type("Address", m.name + QStringLiteral("@localhost"));
        type("Password", server->PasswordOf(m.name));
        type("Server", QStringLiteral("127.0.0.1:%1").arg(server->Port()));
        Click(dialog->findChild<QPushButton*>(QStringLiteral("SignIn")));
        QPointer<QPushButton> trust = dialog->findChild<QPushButton*>(QStringLiteral("TrustCertificate"));
        if (!WaitUntil([&] { return !trust || trust->isVisible(); }, kWait)) return false;
        // Gone without a question: another window of this process trusts the certificate already
        // (libstrophe's handler does not tell which connection asks, so the exceptions of the
        // connections alive are shared).
        if (trust) Click(trust);
        return WaitUntil(
            [&m] {
                return m.window->Online().CurrentState() == OnlineConnection::State::Online &&
                       m.window->Lobby().HostWindow() != nullptr && m.window->Lobby().HostWindow()->isVisible();
            },
            kWait);
    }

    static inline ProsodyServer* server = nullptr;
    static inline ProsodyServer* boServer = nullptr;
    std::unique_ptr<Machine> anna, bo;
};

// Anna on one server and Bo on another, for two domains federated on 127.0.0.1: the table's room
// is on Anna's server, and Bo reaches it server to server. Two servers of this test's own.
class TwoServerWindows : public OnlineWindow {
protected:
    void SetUp() override {
        alpha_ = std::make_unique<ProsodyServer>(QStringLiteral("alpha.test"));
        beta_ = std::make_unique<ProsodyServer>(QStringLiteral("beta.test"));
        ProsodyServer::Federate(*alpha_, *beta_);
        for (ProsodyServer* s : {alpha_.get(), beta_.get()}) {
            const QString error = s->Start();
            ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        }
        ASSERT_FALSE(alpha_->AddUser(QStringLiteral("anna")).isEmpty());
        ASSERT_FALSE(beta_->AddUser(QStringLiteral("bo")).isEmpty());
        server = alpha_.get();
        boServer = beta_.get();
        anna = std::make_unique<Machine>(QStringLiteral("anna"));
        bo = std::make_unique<Machine>(QStringLiteral("bo"));
    }
    void TearDown() override {
        OnlineWindow::TearDown();
        server = nullptr;
        boServer = nullptr;
        beta_.reset();
        alpha_.reset();
    }
    std::unique_ptr<ProsodyServer> alpha_, beta_;
};

TEST_F(TwoServerWindows, AHostAndAGuestOnTwoServersPlayAWholeGameByClicksAndAgree) {
    ASSERT_TRUE(StartTwo(RuleSet::Swedish));
    EXPECT_EQ(bo->Client().Room().section(QLatin1Char('@'), 1).toStdString(), "conference.alpha.test");
    EXPECT_EQ(bo->window->State().PlayerName[1], "Anna");
    EXPECT_EQ(anna->window->State().PlayerName[2], "Bo");
    PlayToTheEndAndAgree();
}

TEST_F(OnlineWindow, TwoWindowsPlayAWholeGameByClicksAndAgree) {
    ASSERT_TRUE(StartTwo(RuleSet::Swedish));
    EXPECT_EQ(anna->window->State().PlayerCount, 2);
    EXPECT_EQ(bo->window->State().PlayerName[1], "Anna");
    EXPECT_EQ(anna->window->State().PlayerName[2], "Bo");
    PlayToTheEndAndAgree();
    if (HasFatalFailure()) return;
    // The game is over: New Game starts a local game of the window's own seats.
    anna->window->findChild<QAction*>(QStringLiteral("Nyttspel"))->trigger();
    EXPECT_FALSE(anna->window->AtTable());
    EXPECT_EQ(anna->window->State().PlayerCount, 1);
}

// The whole way through the window: both sign in through the dialog; Anna hosts Swedish and
// invites Bo; Bo's invitation is a note, he joins with his own person; Anna starts once he has
// joined; the game is played to the end by clicks and both windows agree on the standings.
TEST_F(OnlineWindow, SignInHostInviteJoinAndPlayToTheEndThroughTheWindows) {
    ASSERT_TRUE(SignInByDialog(*anna));
    ASSERT_TRUE(SignInByDialog(*bo));
    Click(bo->window->Lobby().HostWindow()->Close);  // Bo waits for an invitation instead

    HostDialog& host = *anna->window->Lobby().HostWindow();
    host.Rules->setCurrentIndex(host.Rules->findData(static_cast<int>(RuleSet::Swedish)));
    host.Players->Count->setValue(1);
    host.Players->Names[0]->setText(QStringLiteral("Anna"));
    host.Players->Kinds[0]->setCurrentIndex(0);
    QTest::keyClicks(host.Address, QStringLiteral("bo@localhost"));
    Click(host.AddAddress);
    Click(host.Invite);
    const auto answer = [&host] {
        QTreeWidgetItem* item = host.Invitees->topLevelItem(0);
        return item ? item->text(1) : QString();
    };
    ASSERT_TRUE(WaitUntil([&] { return answer() == QStringLiteral("invited"); }, kWait));
    EXPECT_FALSE(host.Start->isEnabled());

    OnlineLobby& lobby = bo->window->Lobby();
    ASSERT_TRUE(WaitUntil([&] { return lobby.Note() != nullptr && lobby.Note()->isVisible(); }, kWait));
    EXPECT_EQ(lobby.Note()->Text->text(), QStringLiteral("anna invites you to a game of Swedish"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "an invitation is never a modal box";
    Click(lobby.Note()->First);
    ASSERT_TRUE(WaitUntil([&] { return lobby.GuestWindow() != nullptr && lobby.GuestWindow()->isVisible(); }, kWait));
    GuestDialog& seats = *lobby.GuestWindow();
    seats.Players->Count->setValue(1);
    seats.Players->Names[0]->setText(QStringLiteral("Bo"));
    seats.Players->Kinds[0]->setCurrentIndex(0);
    Click(seats.Join);

    ASSERT_TRUE(WaitUntil([&] { return answer() == QStringLiteral("joined") && host.Start->isEnabled(); }, kWait));
    Click(host.Start);
    ASSERT_TRUE(Settle([this] {
        return anna->Game() && bo->Game() && anna->Table().CurrentPhase() == online::Table::Phase::Playing &&
               bo->Table().CurrentPhase() == online::Table::Phase::Playing;
    }));
    EXPECT_EQ(anna->window->State().PlayerName[1], "Anna");
    EXPECT_EQ(bo->window->State().PlayerName[2], "Bo");
    PlayToTheEndAndAgree();
}

// After a finished game at a table (hosted through the dialog, with a computer seat of the host's),
// the same window hosts again from the host's dialog, which starts from the last game's seats:
// Swedish with a computer seat, two invitees, one joins, and Close closes the dialog and tells the
// guest, the memory bounded all the while.
TEST_F(OnlineWindow, HostingAgainAfterAFinishedGameAndClosingTheDialog) {
    const auto bounded = [](const std::function<bool()>& done) {
        return WaitUntil([&] { return done() || OverResidentBound(); }, kWait) && !OverResidentBound();
    };
    // The first game, hosted and joined through the windows' own dialogs and played to the end.
    ASSERT_TRUE(SignIn(*anna) && SignIn(*bo));
    OnlineLobby& lobby = bo->window->Lobby();
    {
        anna->window->findChild<QAction*>(QStringLiteral("PlayOnline"))->trigger();
        HostDialog& first = *anna->window->Lobby().HostWindow();
        first.Rules->setCurrentIndex(first.Rules->findData(static_cast<int>(RuleSet::Swedish)));
        first.Players->Count->setValue(2);
        first.Players->Names[0]->setText(QStringLiteral("Anna"));
        first.Players->Kinds[0]->setCurrentIndex(0);
        first.Players->Names[1]->setText(QStringLiteral("Goodbot"));
        first.Players->Kinds[1]->setCurrentIndex(first.Players->Kinds[1]->findData(static_cast<int>(SeatKind::Good)));
        QTest::keyClicks(first.Address, QStringLiteral("bo@localhost"));
        Click(first.AddAddress);
        Click(first.Invite);
        ASSERT_TRUE(bounded([&] { return lobby.Note() != nullptr && lobby.Note()->isVisible(); }));
        Click(lobby.Note()->First);
        ASSERT_TRUE(bounded([&] { return lobby.GuestWindow() != nullptr && lobby.GuestWindow()->isVisible(); }));
        lobby.GuestWindow()->Players->Count->setValue(1);
        lobby.GuestWindow()->Players->Names[0]->setText(QStringLiteral("Bo"));
        lobby.GuestWindow()->Players->Kinds[0]->setCurrentIndex(0);
        Click(lobby.GuestWindow()->Join);
        ASSERT_TRUE(bounded([&] { return first.Start->isEnabled(); }));
        Click(first.Start);
        ASSERT_TRUE(Settle([this] {
            return anna->Game() && bo->Game() && anna->Table().CurrentPhase() == online::Table::Phase::Playing &&
                   bo->Table().CurrentPhase() == online::Table::Phase::Playing;
        }));
    }
    {
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) dialog->accept();
        });
        closer.start(20);
        for (int turn = 0; turn < 200 && !(anna->window->State().GameOver && bo->window->State().GameOver); ++turn) {
            const GameState& s = anna->window->State();
            if (IsComputer(s.Seats[s.CurrentPlayer])) {
                const int player = s.CurrentPlayer;
                ASSERT_TRUE(Settle(
                    [&] { return anna->window->State().CurrentPlayer != player || anna->window->State().GameOver; }));
                ASSERT_TRUE(CaughtUp());
                continue;
            }
            PlayTurn();
            if (HasFatalFailure()) return;
        }
        ASSERT_TRUE(Settle([this] { return anna->window->State().GameOver && bo->window->State().GameOver; }));
    }
    ASSERT_TRUE(anna->window->AtTable()) << "the finished game stays on the card";
    ASSERT_EQ(lobby.Note(), nullptr);

    // Again, from the dialog that starts from the last game.
    anna->window->findChild<QAction*>(QStringLiteral("PlayOnline"))->trigger();
    QPointer<HostDialog> host = anna->window->Lobby().HostWindow();
    ASSERT_TRUE(host && host->isVisible());
    host->Rules->setCurrentIndex(host->Rules->findData(static_cast<int>(RuleSet::Swedish)));
    host->Players->Count->setValue(2);
    host->Players->Kinds[1]->setCurrentIndex(host->Players->Kinds[1]->findData(static_cast<int>(SeatKind::Good)));
    QTest::keyClicks(host->Address, QStringLiteral("bo@localhost carl@localhost"));
    Click(host->AddAddress);
    ASSERT_EQ(host->Invitees->topLevelItemCount(), 2);
    Click(host->Invite);
    const auto answer = [&host](int i) {
        QTreeWidgetItem* item = host ? host->Invitees->topLevelItem(i) : nullptr;
        return item ? item->text(1) : QString();
    };
    ASSERT_TRUE(bounded([&] { return answer(0) == QStringLiteral("invited"); })) << answer(0).toStdString();

    ASSERT_TRUE(bounded([&] { return lobby.Note() != nullptr && lobby.Note()->isVisible(); }));
    Click(lobby.Note()->First);
    ASSERT_TRUE(bounded([&] { return lobby.GuestWindow() != nullptr && lobby.GuestWindow()->isVisible(); }));
    Click(lobby.GuestWindow()->Join);
    ASSERT_TRUE(bounded([&] { return answer(0) == QStringLiteral("joined"); }))
        << answer(0).toStdString() << " / " << host->Status->text().toStdString() << " / "
        << (lobby.Note() ? lobby.Note()->Text->text().toStdString() : std::string("no note"));

    Click(host->Close);
    ASSERT_TRUE(bounded([&] { return !host || !host->isVisible(); }))
        << "resident " << ResidentBytes() / (1024 * 1024) << " MB";
    // Bo's machine hears that the table is gone; nothing keeps either machine busy afterwards.
    ASSERT_TRUE(bounded([&] {
        return lobby.Note() != nullptr && lobby.Note()->Text->text().contains(QStringLiteral("closed"));
    })) << (lobby.Note() ? lobby.Note()->Text->text().toStdString() : std::string("no note"));
    for (int round = 0; round < 50; ++round) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_FALSE(OverResidentBound()) << "resident " << ResidentBytes() / (1024 * 1024) << " MB";
}

// After a game at a table, still on the card, the dialogs of the next table offer each machine its
// own rule set and players, as they were before the table: never the seats that the other machines
// brought to the last one.
TEST_F(OnlineWindow, TheDialogsAfterAFinishedGameOfferEachMachineItsOwnPlayers) {
    const auto own = [](const GameState& s, bool rules) {
        QStringList seats{rules ? QString::number(static_cast<int>(s.ActiveRules)) : QString(),
                          QString::number(s.PlayerCount)};
        for (int p = 1; p <= s.PlayerCount; ++p)
            seats << QString::fromStdString(s.PlayerName[p]) << QString::number(static_cast<int>(s.Seats[p]));
        return seats;
    };
    const auto offered = [](const SeatEditor& editor, std::optional<RuleSet> rules) {
        QStringList seats{rules ? QString::number(static_cast<int>(*rules)) : QString(),
                          QString::number(editor.Count->value())};
        for (int i = 0; i < editor.Count->value(); ++i)
            seats << editor.Names[static_cast<std::size_t>(i)]->text()
                  << QString::number(editor.Kinds[static_cast<std::size_t>(i)]->currentData().toInt());
        return seats;
    };
    ASSERT_NE(anna->window->State().ActiveRules, RuleSet::Swedish);
    const QStringList annas = own(anna->window->State(), true);
    const QStringList bos = own(bo->window->State(), false);  // a guest's dialog offers no rule set

    // A Swedish game of Anna and Bo, one person each, hosted and joined through the dialogs.
    ASSERT_TRUE(SignIn(*anna) && SignIn(*bo));
    OnlineLobby& lobby = bo->window->Lobby();
    const auto invite = [&](HostDialog& host) {
        QTest::keyClicks(host.Address, QStringLiteral("bo@localhost"));
        Click(host.AddAddress);
        Click(host.Invite);
        ASSERT_TRUE(WaitUntil([&] { return lobby.Note() != nullptr && lobby.Note()->isVisible(); }, kWait));
        Click(lobby.Note()->First);
        ASSERT_TRUE(
            WaitUntil([&] { return lobby.GuestWindow() != nullptr && lobby.GuestWindow()->isVisible(); }, kWait));
    };
    {
        anna->window->findChild<QAction*>(QStringLiteral("PlayOnline"))->trigger();
        HostDialog& first = *anna->window->Lobby().HostWindow();
        EXPECT_EQ(offered(*first.Players, first.ChosenRules()), annas);
        first.Rules->setCurrentIndex(first.Rules->findData(static_cast<int>(RuleSet::Swedish)));
        first.Players->Count->setValue(1);
        first.Players->Names[0]->setText(QStringLiteral("Anna"));
        first.Players->Kinds[0]->setCurrentIndex(0);
        invite(first);
        if (HasFatalFailure()) return;
        EXPECT_EQ(offered(*lobby.GuestWindow()->Players, std::nullopt), bos);
        lobby.GuestWindow()->Players->Count->setValue(1);
        lobby.GuestWindow()->Players->Names[0]->setText(QStringLiteral("Bo"));
        lobby.GuestWindow()->Players->Kinds[0]->setCurrentIndex(0);
        Click(lobby.GuestWindow()->Join);
        ASSERT_TRUE(WaitUntil([&] { return first.Start->isEnabled(); }, kWait));
        Click(first.Start);
        ASSERT_TRUE(Settle([this] {
            return anna->Game() && bo->Game() && anna->Table().CurrentPhase() == online::Table::Phase::Playing &&
                   bo->Table().CurrentPhase() == online::Table::Phase::Playing;
        }));
    }
    PlayToTheEndAndAgree();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(anna->window->AtTable() && bo->window->AtTable()) << "the finished game stays on the card";

    // The next table, the last game still on both cards: the same offers as before it.
    anna->window->findChild<QAction*>(QStringLiteral("PlayOnline"))->trigger();
    QPointer<HostDialog> host = anna->window->Lobby().HostWindow();
    ASSERT_TRUE(host && host->isVisible());
    EXPECT_EQ(offered(*host->Players, host->ChosenRules()), annas);
    invite(*host);
    if (HasFatalFailure()) return;
    EXPECT_EQ(offered(*lobby.GuestWindow()->Players, std::nullopt), bos);
    Click(host->Close);
    ASSERT_TRUE(WaitUntil([&] { return !host || !host->isVisible(); }, kWait));
    ASSERT_TRUE(WaitUntil([&] { return lobby.GuestWindow() == nullptr || !lobby.GuestWindow()->isVisible(); }, kWait))
        << "the guest's dialog goes with the table";
}

// A computer seat of another machine: its holds and throws come in a burst from the room, and the
// window shows them one step at a time, each when its timer fires.
TEST_F(OnlineWindow, ARemoteComputersTurnAppearsStepByStep) {
    ASSERT_TRUE(SignIn(*anna));
    XmppLoop loop;
    XmppClient guest(loop);
    online::AutoPlayer computer(online::testing::AdviceFor(RuleSet::American), 7);
    std::unique_ptr<OnlineTable> table;
    QObject::connect(&guest, &XmppClient::invited, [&](const QString& room, const QString& from) {
        if (table) return;
        table = std::make_unique<OnlineTable>(guest, from);
        QObject::connect(table.get(), &OnlineTable::changed, table.get(),
                         [&] { QTimer::singleShot(0, table.get(), [&] { computer.Step(table->table()); }); });
        QObject::connect(&guest, &XmppClient::roomJoined, table.get(), [&] {
            table->Join({SeatSpec{SeatKind::Good, "", ""}});
        });
        guest.JoinRoom(room);
    });
    bool connected = false;
    QObject::connect(&guest, &XmppClient::connected, [&] { connected = true; });
    guest.Connect(Account(QStringLiteral("bo")));
    ASSERT_TRUE(WaitUntil([&] { return connected; }, kWait));
    Host(*anna, RuleSet::American, {SeatSpec{SeatKind::Person, "Anna", ""}}, QStringLiteral("bo@localhost"));
    ASSERT_TRUE(Settle([&] { return anna->Game() && anna->Table().CurrentPhase() == online::Table::Phase::Playing; }));
    EXPECT_EQ(anna->window->State().PlayerName[2], "");
    // Anna's turn, then the computer's: it plays its whole turn while Anna's window waits.
    Click(anna->Throw());
    ASSERT_TRUE(Settle([&] { return anna->window->State().Thrown; }));
    Click(CellOf(*anna->window, Category::Chance));
    ASSERT_TRUE(WaitUntil(
        [&] {
            anna->Fire();
            return anna->window->State().CurrentPlayer == 2;
        },
        kWait));
    ASSERT_TRUE(WaitUntil([&] { return anna->Table().State().CurrentPlayer == 1; }, kWait))
        << "the computer does not finish its turn";
    const GameState& shown = anna->window->State();
    EXPECT_EQ(shown.CurrentPlayer, 2);
    EXPECT_FALSE(shown.Thrown);
    EXPECT_FALSE(anna->Throw()->isEnabled()) << "greyed during the computer's turn";
    ASSERT_TRUE(anna->steps->Pending());
    ASSERT_TRUE(anna->steps->Fire());
    EXPECT_TRUE(shown.Thrown);
    EXPECT_EQ(shown.ThrowsLeft[2], 2) << "one throw shown, no more";
    int fired = 1;
    while (anna->steps->Fire()) ++fired;
    EXPECT_GE(fired, 2);
    EXPECT_EQ(shown.CurrentPlayer, 1);
    EXPECT_EQ(online::StateDigest(shown), online::StateDigest(anna->Table().State()));
    EXPECT_TRUE(anna->Throw()->isEnabled());
    anna.reset();
    table.reset();
}

TEST_F(OnlineWindow, OnlyTheMoverUndoesBeforeTheNextThrow) {
    ASSERT_TRUE(StartTwo(RuleSet::Swedish));
    QAction* annaUndo = anna->window->findChild<QAction*>(QStringLiteral("Undo"));
    QAction* boUndo = bo->window->findChild<QAction*>(QStringLiteral("Undo"));
    const auto annaBooksChance = [&] {
        Click(anna->Throw());
        ASSERT_TRUE(Settle([&] { return anna->window->State().Thrown && bo->window->State().Thrown; }));
        Click(CellOf(*anna->window, Category::Chance));
        ASSERT_TRUE(
            Settle([&] { return bo->window->State().CurrentPlayer == 2 && anna->window->State().CurrentPlayer == 2; }));
        ASSERT_TRUE(CaughtUp());
    };
    annaBooksChance();
    EXPECT_TRUE(annaUndo->isEnabled());
    EXPECT_FALSE(boUndo->isEnabled());
    annaUndo->trigger();
    ASSERT_TRUE(
        Settle([&] { return anna->window->State().CurrentPlayer == 1 && bo->window->State().CurrentPlayer == 1; }));
    ASSERT_TRUE(CaughtUp());
    EXPECT_TRUE(bo->window->State().CellFree(Category::Chance, 1, 1));
    EXPECT_EQ(online::StateDigest(anna->window->State()), online::StateDigest(bo->window->State()));
    // Booked again. Bo's machine may not take it back, even when it asks: its throw after the
    // request finds the booking standing (an undo sent would have come first).
    annaBooksChance();
    bo->window->UndoClick();
    Click(bo->Throw());
    ASSERT_TRUE(Settle([&] {
        return anna->window->State().Thrown && bo->window->State().Thrown && anna->window->State().CurrentPlayer == 2;
    }));
    EXPECT_FALSE(anna->window->State().CellFree(Category::Chance, 1, 1));
    // After the next player's throw the mover may not either.
    EXPECT_FALSE(annaUndo->isEnabled());
    anna->window->UndoClick();
    Click(CellOf(*bo->window, Category::Chance));
    ASSERT_TRUE(
        Settle([&] { return anna->window->State().CurrentPlayer == 1 && bo->window->State().CurrentPlayer == 1; }));
    ASSERT_TRUE(CaughtUp());
    EXPECT_EQ(anna->Table().Step(), 4) << "book, undo, book, book";
    EXPECT_FALSE(anna->window->State().CellFree(Category::Chance, 1, 1));
    EXPECT_EQ(online::StateDigest(anna->window->State()), online::StateDigest(bo->window->State()));
}

// Each window takes the table's moves as the game's Move values: Bo's window is handed Anna's
// throw, hold, free, booking and undo as the very moves that Anna's own window took, for her seat.
TEST_F(OnlineWindow, TheOtherMachinesMovesArriveAsTheMovesMade) {
    ASSERT_TRUE(StartTwo(RuleSet::Swedish));
    using Shown = std::vector<std::pair<Move, int>>;
    Shown annas, bos;
    const auto words = [](const Shown& shown) {
        std::string text;
        for (const auto& [move, seat] : shown) text += Describe(move) + " for " + std::to_string(seat) + "; ";
        return text;
    };
    QObject::connect(anna->Game(), &OnlineGame::MoveShown, [&](const Move& m, int seat) {
        annas.push_back({m, seat});
    });
    QObject::connect(bo->Game(), &OnlineGame::MoveShown, [&](const Move& m, int seat) { bos.push_back({m, seat}); });
    const auto both = [&](std::size_t n) { return Settle([&] { return annas.size() >= n && bos.size() >= n; }); };
    Click(anna->Throw());
    ASSERT_TRUE(both(1));
    auto* die = anna->Find<DieImage>(QStringLiteral("DiceImage2"));
    Click(die);
    ASSERT_TRUE(both(2));
    Click(die);
    ASSERT_TRUE(both(3));
    Click(CellOf(*anna->window, Category::Chance));
    ASSERT_TRUE(both(4));
    ASSERT_TRUE(CaughtUp());
    anna->window->findChild<QAction*>(QStringLiteral("Undo"))->trigger();
    ASSERT_TRUE(both(5));
    ASSERT_TRUE(CaughtUp());
    const Shown made{{Move::Throw(), 1},
                     {Move::Hold(2), 1},
                     {Move::Free(2), 1},
                     {Move::Book(Category::Chance), 1},
                     {Move::Undo(), 1}};
    EXPECT_EQ(annas, made) << words(annas);
    EXPECT_EQ(bos, made) << words(bos);
    EXPECT_EQ(online::StateDigest(anna->window->State()), online::StateDigest(bo->window->State()));
}

// Another machine's undo is said below the card until the next booking; the machine that took
// its booking back is not told.
TEST_F(OnlineWindow, AnUndoByAnotherMachineIsSaidInTheNotes) {
    ASSERT_TRUE(StartTwo(RuleSet::Swedish));
    Click(anna->Throw());
    ASSERT_TRUE(Settle([&] { return anna->window->State().Thrown && bo->window->State().Thrown; }));
    Click(CellOf(*anna->window, Category::Chance));
    ASSERT_TRUE(Settle([&] { return bo->window->State().CurrentPlayer == 2; }));
    ASSERT_TRUE(CaughtUp());
    anna->window->findChild<QAction*>(QStringLiteral("Undo"))->trigger();
    ASSERT_TRUE(Settle([&] { return bo->window->State().CurrentPlayer == 1; }));
    ASSERT_TRUE(CaughtUp());
    EXPECT_EQ(bo->Note(), QStringLiteral("Anna took back Chance"));
    EXPECT_EQ(anna->Note(), QString());
    Click(CellOf(*anna->window, Category::Yahtzee));
    ASSERT_TRUE(Settle([&] { return bo->window->State().CurrentPlayer == 2; }));
    ASSERT_TRUE(CaughtUp());
    EXPECT_EQ(bo->Note(), QString()) << "said until the next booking";
}

// Seats of equal names are told apart by their machines in every window of both machines: the
// players' window, the Score Sheet's headings, the coach, the notes and the chat; equal names at one machine
// are numbered besides. Names that differ stay.
TEST_F(OnlineWindow, EqualNamesAreToldApartByTheirMachines) {
    ASSERT_TRUE(SignIn(*anna) && SignIn(*bo));
    Guest(*bo, {SeatSpec{SeatKind::Person, "Anna", ""}, SeatSpec{SeatKind::Good, "", ""}});
    Host(*anna, RuleSet::Swedish,
         {SeatSpec{SeatKind::Person, "Anna", ""}, SeatSpec{SeatKind::Good, "", ""},
          SeatSpec{SeatKind::Person, "Cy", ""}, SeatSpec{SeatKind::Good, "", ""}},
         QStringLiteral("bo@localhost"));
    ASSERT_TRUE(Settle([this] {
        return anna->Game() && bo->Game() && anna->Table().CurrentPhase() == online::Table::Phase::Playing &&
               bo->Table().CurrentPhase() == online::Table::Phase::Playing;
    }));
    ASSERT_TRUE(CaughtUp());
    const QStringList told{QStringLiteral("Anna at anna"), QStringLiteral("Computer (good) at anna #1"),
                           QStringLiteral("Cy"),           QStringLiteral("Computer (good) at anna #2"),
                           QStringLiteral("Anna at bo"),   QStringLiteral("Computer (good) at bo")};
    for (Machine* m : {anna.get(), bo.get()}) {
        SCOPED_TRACE(m->name.toStdString());
        auto* players = m->window->findChild<TPlayers*>();
        ASSERT_NE(players, nullptr);
        const std::array<QLabel*, 6> names{players->Namn1, players->Namn2, players->Namn3,
                                           players->Namn4, players->Namn5, players->Namn6};
        for (int i = 0; i < 6; ++i) {
            QLabel* name = names[static_cast<std::size_t>(i)];
            EXPECT_EQ(name->toolTip().isEmpty() ? name->text() : name->toolTip(), told[i]);
        }
        m->window->findChild<QAction*>(QStringLiteral("ScoreSheet"))->trigger();
        auto* sheet = m->window->findChild<ScoreSheetWindow*>();
        ASSERT_NE(sheet, nullptr);
        sheet->Refresh();
        for (int p = 1; p <= 6; ++p) EXPECT_EQ(sheet->Heading(p)->accessibleName(), told[p - 1]);
        m->window->findChild<QAction*>(QStringLiteral("Coach"))->trigger();
        auto* coach = m->window->findChild<QLabel*>(QStringLiteral("CoachPlayer"));
        ASSERT_NE(coach, nullptr);
        EXPECT_EQ(coach->accessibleName(), QStringLiteral("Advice for Anna at anna"));
        EXPECT_TRUE(coach->text().endsWith(QStringLiteral(" at anna"))) << coach->text().toStdString();
    }
    ASSERT_TRUE(bo->Game()->Say(QStringLiteral("hello")));
    auto* log = anna->Find<QPlainTextEdit>(QStringLiteral("ChatLog"));
    ASSERT_TRUE(Settle([&] { return log->toPlainText().contains(QStringLiteral("Anna at bo: hello")); }))
        << log->toPlainText().toStdString();
    OnModal<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); });
    bo->window->findChild<QAction*>(QStringLiteral("LeaveTable"))->trigger();
    ASSERT_TRUE(Settle([&] { return anna->Note() == QStringLiteral("Anna at bo's seat is played by the computer"); }))
        << anna->Note().toStdString();
}

// Two persons of the same name: the standings at the end tell them apart on both machines.
TEST_F(OnlineWindow, TheStandingsTellEqualNamesApart) {
    ASSERT_TRUE(SignIn(*anna) && SignIn(*bo));
    Guest(*bo, {SeatSpec{SeatKind::Person, "Sam", ""}});
    Host(*anna, RuleSet::Swedish, {SeatSpec{SeatKind::Person, "Sam", ""}}, QStringLiteral("bo@localhost"));
    ASSERT_TRUE(Settle([this] {
        return anna->Game() && bo->Game() && anna->Table().CurrentPhase() == online::Table::Phase::Playing &&
               bo->Table().CurrentPhase() == online::Table::Phase::Playing;
    }));
    QTimer closer;  // the end's high-score dialogs
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) dialog->accept();
    });
    closer.start(20);
    for (int turn = 0; turn < 2 * CategoriesOnCard(RuleSet::Swedish); ++turn) {
        PlayTurn();
        if (HasFatalFailure()) return;
    }
    ASSERT_TRUE(Settle([this] { return anna->window->State().GameOver && bo->window->State().GameOver; }));
    for (Machine* m : {anna.get(), bo.get()}) {
        QWidget* window = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->inherits("velkaro::StandingsWindow") && w->parent() == m->window.get() && w->isVisible()) window = w;
        ASSERT_NE(window, nullptr) << m->name.toStdString() << " shows no standings";
        QStringList texts;
        for (QLabel* label : window->findChildren<QLabel*>()) texts << label->text();
        const std::string shown = texts.join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(texts.count(QStringLiteral("Sam at anna")), 1) << shown;
        EXPECT_EQ(texts.count(QStringLiteral("Sam at bo")), 1) << shown;
        EXPECT_EQ(texts.count(QStringLiteral("Sam")), 0) << shown;
    }
}

TEST_F(OnlineWindow, ChatIsPlainTextAndBounded) {
    ASSERT_TRUE(StartTwo(RuleSet::Swedish));
    auto* line = anna->Find<QLineEdit>(QStringLiteral("ChatLine"));
    QTest::keyClicks(line, QStringLiteral("<b>hi</b> <a href=\"x\">there</a>"));
    QTest::keyClick(line, Qt::Key_Return);
    EXPECT_TRUE(line->text().isEmpty());
    const QString said = QStringLiteral("Anna: <b>hi</b> <a href=\"x\">there</a>");
    for (Machine* m : {anna.get(), bo.get()}) {
        auto* log = m->Find<QPlainTextEdit>(QStringLiteral("ChatLog"));
        ASSERT_TRUE(Settle([&] { return log->toPlainText().contains(said); })) << log->toPlainText().toStdString();
    }
    // Too long: the line takes 200 characters; what is longer is cut to the chat's bounds.
    QTest::keyClicks(line, QString(250, QLatin1Char('x')));
    EXPECT_EQ(line->text().size(), online::kMaxChatCharacters);
    QTest::keyClick(line, Qt::Key_Return);
    EXPECT_TRUE(bo->Game()->Say(QString(150, QChar(0x00e9))));  // 300 bytes of UTF-8
    auto* log = bo->Find<QPlainTextEdit>(QStringLiteral("ChatLog"));
    ASSERT_TRUE(Settle([&] {
        return log->toPlainText().contains(QStringLiteral("Bo: ") + QString(128, QChar(0x00e9))) &&
               log->toPlainText().contains(QStringLiteral("Anna: ") + QString(200, QLatin1Char('x')));
    })) << log->toPlainText().toStdString();
    EXPECT_FALSE(log->toPlainText().contains(QString(129, QChar(0x00e9))));
    EXPECT_FALSE(bo->Game()->Say(QStringLiteral("  \n ")));
}

// Enter in the chat line sends the line; on the person's own turn it never throws the dice. With
// the focus elsewhere Enter is Throw as ever.
TEST_F(OnlineWindow, EnterInTheChatLineNeverThrows) {
    ASSERT_TRUE(StartTwo(RuleSet::Swedish));
    ASSERT_TRUE(anna->Game()->LocalTurn());
    auto* line = anna->Find<QLineEdit>(QStringLiteral("ChatLine"));
    anna->window->activateWindow();
    QApplication::setActiveWindow(anna->window.get());
    line->setFocus();
    for (const QString& typed : {QStringLiteral("my turn"), QString()}) {
        QTest::keyClicks(line, typed);
        QTest::keyClick(line, Qt::Key_Return);
        QTest::keyClick(line, Qt::Key_Enter, Qt::KeypadModifier);
    }
    // A throw sent by those keys would reach Bo's table before this line.
    ASSERT_TRUE(anna->Game()->Say(QStringLiteral("over")));
    auto* log = bo->Find<QPlainTextEdit>(QStringLiteral("ChatLog"));
    ASSERT_TRUE(Settle([&] { return log->toPlainText().contains(QStringLiteral("Anna: over")); }));
    EXPECT_TRUE(log->toPlainText().contains(QStringLiteral("Anna: my turn")));
    for (Machine* m : {anna.get(), bo.get()}) {
        EXPECT_FALSE(m->Table().State().Thrown) << m->name.toStdString();
        EXPECT_EQ(m->Table().PendingThrow(), 0);
    }
    EXPECT_FALSE(anna->window->State().Thrown);
    anna->Throw()->setFocus();
    QTest::keyClick(anna->Throw(), Qt::Key_Return);
    EXPECT_TRUE(Settle([&] { return anna->Table().State().Thrown && anna->window->State().Thrown; }));
}

// A person's turn runs to its bound: in its last minute both windows show how long it still runs;
// then the other machine claims it, and the machine that did not move is dropped.
TEST_F(OnlineWindow, APersonsTurnCountsDownAndEndsAtItsBound) {
    qint64 now = 0;
    for (Machine* m : {anna.get(), bo.get()}) m->clock = [&now] { return now; };
    ASSERT_TRUE(StartTwo(RuleSet::Swedish));
    ASSERT_TRUE(anna->Game()->LocalTurn());
    now = online::kTurnLimitMs - 61'000;
    ASSERT_TRUE(Settle([&] { return anna->Table().TurnLeft() == 61'000 && bo->Table().TurnLeft() == 61'000; }));
    now = online::kTurnLimitMs - 42'000;
    for (Machine* m : {anna.get(), bo.get()})
        ASSERT_TRUE(Settle([&] { return m->Note() == QStringLiteral("Anna's turn ends in 0:42"); }))
            << m->Note().toStdString();
    now = online::kTurnLimitMs;
    ASSERT_TRUE(Settle([&] { return anna->Note().startsWith(QStringLiteral("This machine was dropped")); }))
        << anna->Note().toStdString();
    EXPECT_EQ(anna->Note(), QStringLiteral("This machine was dropped from the table: its turn ran out of time"));
    ASSERT_TRUE(Settle([&] { return bo->Note() == QStringLiteral("Anna was dropped: its turn ran out of time"); }))
        << bo->Note().toStdString();
    EXPECT_FALSE(anna->Game()->LocalTurn());
}

TEST_F(OnlineWindow, LeavingHandsTheSeatToTheComputer) {
    ASSERT_TRUE(StartTwo(RuleSet::Swedish));
    QAction* leave = bo->window->findChild<QAction*>(QStringLiteral("LeaveTable"));
    ASSERT_TRUE(leave->isVisible());
    EXPECT_FALSE(bo->window->findChild<QAction*>(QStringLiteral("Nyttspel"))->isEnabled());
    OnModal<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); });
    leave->trigger();
    EXPECT_FALSE(bo->window->AtTable());
    EXPECT_FALSE(leave->isVisible());
    EXPECT_EQ(bo->window->State().PlayerCount, 1);
    ASSERT_TRUE(Settle([&] { return anna->Note() == QStringLiteral("Bo's seat is played by the computer"); }))
        << anna->Note().toStdString();
    // The game goes on: Anna books, and her machine plays the seat Bo left.
    Click(anna->Throw());
    ASSERT_TRUE(Settle([&] { return anna->window->State().Thrown; }));
    Click(CellOf(*anna->window, Category::Chance));
    ASSERT_TRUE(Settle([&] {
        return anna->window->State().CurrentPlayer == 1 && anna->window->State().ThrowsLeft[1] == 3 &&
               !anna->window->State().CellFree(Category::Chance, 1, 1) && anna->Table().Step() == 2;
    }));
    EXPECT_TRUE(IsComputer(anna->window->State().Seats[2]));
}

// The others are told, and the table's game leaves no unfinished record that the window would
// offer back as a game of its own.
TEST_F(OnlineWindow, ClosingTheWindowMidGameLeavesCleanly) {
    bo = std::make_unique<Machine>(QStringLiteral("bo"), true);
    ASSERT_TRUE(WaitUntil([&] { return bo->window->Records().Opened(); }, kWait));
    ASSERT_TRUE(StartTwo(RuleSet::Swedish));
    Click(anna->Throw());
    ASSERT_TRUE(Settle([&] { return bo->window->State().Thrown && anna->window->State().Thrown; }));
    Click(CellOf(*anna->window, Category::Chance));
    ASSERT_TRUE(Settle([&] { return bo->window->State().CurrentPlayer == 2; }));
    Click(bo->Throw());
    ASSERT_TRUE(Settle([&] { return bo->window->State().Thrown; }));
    ASSERT_TRUE(bo->window->Records().Store()->LatestUnfinished()) << "the table's game is recorded";
    const QString records = bo->RecordsPath();
    bo->window->close();
    bo.reset();
    RecordStore store(records);
    store.Open();
    ASSERT_NE(store.CurrentAccess(), RecordStore::Access::Closed) << store.LastError().toStdString();
    EXPECT_TRUE(store.Unfinished().empty());
    ASSERT_TRUE(Settle([&] {
        return anna->Note() == QStringLiteral("Bo's seat is played by the computer") ||
               anna->Note().startsWith(QStringLiteral("Bo lost the connection; waiting"));
    })) << anna->Note().toStdString();
    EXPECT_TRUE(anna->window->AtTable());
}

TEST_F(OnlineWindow, TheGuestsConnectionCutAndRestored) {
    TcpProxy proxy(server->Port());
    ASSERT_NE(proxy.Port(), 0);
    ASSERT_TRUE(StartTwo(RuleSet::Swedish, proxy.Port()));
    Click(anna->Throw());
    ASSERT_TRUE(Settle([&] { return bo->window->State().Thrown && anna->window->State().Thrown; }));
    Click(CellOf(*anna->window, Category::Chance));
    ASSERT_TRUE(Settle([&] { return bo->window->State().CurrentPlayer == 2; }));
    proxy.Cut();
    ASSERT_TRUE(Settle([&] { return anna->Note().startsWith(QStringLiteral("Bo lost the connection; waiting 4:")); }))
        << anna->Note().toStdString();
    ASSERT_TRUE(Settle([&] { return bo->Note() == QStringLiteral("Reconnecting…"); })) << bo->Note().toStdString();
    ASSERT_TRUE(proxy.Open());
    ASSERT_TRUE(Settle([&] { return anna->Note().isEmpty() && bo->Note().isEmpty(); }))
        << anna->Note().toStdString() << " / " << bo->Note().toStdString();
    // The game goes on where it stood.
    ASSERT_TRUE(Settle([&] { return bo->Table().ReadyToMove(); }));
    ASSERT_TRUE(CaughtUp());
    Click(bo->Throw());
    ASSERT_TRUE(Settle([&] {
        return anna->window->State().Thrown && bo->window->State().Thrown && anna->window->State().CurrentPlayer == 2;
    }));
    Click(CellOf(*bo->window, Category::Chance));
    ASSERT_TRUE(
        Settle([&] { return anna->window->State().CurrentPlayer == 1 && bo->window->State().CurrentPlayer == 1; }));
    ASSERT_TRUE(CaughtUp());
    EXPECT_EQ(online::StateDigest(anna->window->State()), online::StateDigest(bo->window->State()));
}

// Bo's program is gone mid-game (his connection cut for good) and Anna waits for him; then her
// own connection goes and comes back. The wait goes on where it stood, runs out on her clock, and
// her machine plays Bo's seat; her chat still reaches the table.
TEST_F(OnlineWindow, AWaitSurvivesTheWaitingMachinesOwnReconnection) {
    TcpProxy annaProxy(server->Port()), boProxy(server->Port());
    ASSERT_NE(annaProxy.Port(), 0);
    ASSERT_NE(boProxy.Port(), 0);
    qint64 annaNow = 0;
    anna->clock = [&annaNow] { return annaNow; };
    ASSERT_TRUE(StartTwo(RuleSet::Swedish, boProxy.Port(), annaProxy.Port()));
    Click(anna->Throw());
    ASSERT_TRUE(Settle([&] { return bo->window->State().Thrown && anna->window->State().Thrown; }));
    Click(CellOf(*anna->window, Category::Chance));
    ASSERT_TRUE(Settle([&] { return bo->window->State().CurrentPlayer == 2; }));
    ASSERT_TRUE(CaughtUp());
    boProxy.Cut();
    ASSERT_TRUE(Settle([&] { return anna->Note() == QStringLiteral("Bo lost the connection; waiting 5:00"); }))
        << anna->Note().toStdString();
    annaNow += 60'000;
    ASSERT_TRUE(Settle([&] { return anna->Note() == QStringLiteral("Bo lost the connection; waiting 4:00"); }))
        << anna->Note().toStdString();
    // Anna's own connection, lost and back.
    annaProxy.Cut();
    ASSERT_TRUE(Settle([&] { return anna->Note().contains(QStringLiteral("Reconnecting")); }))
        << anna->Note().toStdString();
    ASSERT_TRUE(annaProxy.Open());
    ASSERT_TRUE(Settle([&] {
        return anna->Note() == QStringLiteral("Bo lost the connection; waiting 4:00") &&
               anna->Table().CurrentPhase() == online::Table::Phase::Playing;
    })) << anna->Note().toStdString();
    EXPECT_TRUE(anna->Game()->Say(QStringLiteral("still here")));
    auto* log = anna->Find<QPlainTextEdit>(QStringLiteral("ChatLog"));
    ASSERT_TRUE(Settle([&] { return log->toPlainText().contains(QStringLiteral("Anna: still here")); }))
        << log->toPlainText().toStdString();
    // The rest of the wait: the computer plays Bo's seat, and the turn comes back to Anna.
    annaNow += 4 * 60'000;
    ASSERT_TRUE(Settle([&] { return anna->Note() == QStringLiteral("Bo's seat is played by the computer"); }))
        << anna->Note().toStdString();
    ASSERT_TRUE(Settle([&] {
        return anna->window->State().CurrentPlayer == 1 && anna->Table().Step() == 2 && anna->Table().ReadyToMove();
    }));
    EXPECT_TRUE(IsComputer(anna->window->State().Seats[2]));
}

// Anna's card is complete a turn before Bo's: nothing modal opens on either machine while the
// table still plays. Once the game is over and each window shows its standings, each machine's
// own person enters the high score, and the table follows.
TEST_F(OnlineWindow, TheHighScoreStepsWaitForTheEndOfTheTablesGame) {
    ASSERT_TRUE(StartTwo(RuleSet::Swedish));
    const auto standingsShown = [](const TForm1* window) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->inherits("velkaro::StandingsWindow") && w->parent() == window && w->isVisible()) return true;
        return false;
    };
    struct Seen {
        std::string machine;
        bool over = false, standings = false;
        std::optional<QString> entry;  // the name box's text, for the name entry
    };
    std::vector<Seen> seen;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        Seen s;
        for (Machine* m : {anna.get(), bo.get()}) {
            for (QWidget* w = dialog; w; w = w->parentWidget())
                if (w == m->window.get()) {
                    s.machine = m->name.toStdString();
                    s.over = m->window->State().GameOver;
                    s.standings = standingsShown(m->window.get());
                }
        }
        if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("Namn"))) s.entry = name->text();
        seen.push_back(s);
        dialog->accept();
    });
    closer.start(20);
    for (int turn = 0; turn < 2 * CategoriesOnCard(RuleSet::Swedish); ++turn) {
        PlayTurn();
        if (HasFatalFailure()) return;
        if (turn == 2 * CategoriesOnCard(RuleSet::Swedish) - 2) {
            EXPECT_TRUE(seen.empty()) << "Anna's card is complete, Bo still plays: " << seen.front().machine
                                      << " opened a box";
        }
    }
    ASSERT_TRUE(Settle([this] { return anna->window->State().GameOver && bo->window->State().GameOver; }));
    const auto entries = [&seen] {
        std::vector<std::string> who;
        for (const Seen& s : seen)
            if (s.entry) who.push_back(s.machine + " " + s.entry->toStdString());
        return who;
    };
    ASSERT_TRUE(Settle([&] { return entries().size() == 2; })) << seen.size();
    auto names = entries();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"anna Anna", "bo Bo"})) << "each machine's own person";
    for (const Seen& s : seen) {
        EXPECT_TRUE(s.over) << s.machine << ": a box while the table played";
        EXPECT_TRUE(s.standings) << s.machine << ": a box before the standings";
    }
}

// What a program gone mid-game leaves: Bo's window records the table's game; at his second turn
// his connection is cut for good and the window is gone without a word. The records as it left
// them are copied into `kept` (the window, destroyed, would clean up its own folder).
class TableLeftBehind : public OnlineWindow {
protected:
    void LeaveBehind() {
        TcpProxy boProxy(server->Port());
        ASSERT_NE(boProxy.Port(), 0);
        bo = std::make_unique<Machine>(QStringLiteral("bo"), true);
        ASSERT_TRUE(WaitUntil([&] { return bo->window->Records().Opened(); }, kWait));
        ASSERT_TRUE(StartTwo(RuleSet::Swedish, boProxy.Port()));
        for (int turn = 0; turn < 3; ++turn) {
            PlayTurn();
            if (HasFatalFailure()) return;
        }
        ASSERT_EQ(bo->window->State().CurrentPlayer, 2);
        boProxy.Cut();
        QDir folder(bo->dir.path());
        for (const QString& file : folder.entryList({QStringLiteral("games.sqlite*")}, QDir::Files)) {
            if (file.endsWith(QLatin1String(".lock")) || file.endsWith(QLatin1String("-shm"))) continue;
            ASSERT_TRUE(QFile::copy(folder.filePath(file), kept.filePath(file))) << file.toStdString();
        }
        bo.reset();
        ASSERT_TRUE(Settle([&] { return anna->Note().startsWith(QStringLiteral("Bo lost the connection; waiting")); }))
            << anna->Note().toStdString();
        bo = std::make_unique<Machine>(QStringLiteral("bo"), true, kept.filePath(QStringLiteral("games.sqlite")));
        ASSERT_TRUE(WaitUntil([&] { return bo->window->Records().Note() != nullptr; }, kWait));
    }
    QLabel* NoteText() { return bo->window->Records().Note()->findChild<QLabel*>(QStringLiteral("ResumeText")); }
    QPushButton* NoteButton(const char* name) {
        return bo->window->Records().Note()->findChild<QPushButton*>(QLatin1String(name));
    }
    QTemporaryDir kept;
};

// The way back: the note asks to rejoin the table, never to resume a local game; Rejoin, signed
// out, opens the sign-in dialog, and once signed in the window takes the table's game up through
// its log, not the host's dialog; the game goes on where the table stands and both agree.
TEST_F(TableLeftBehind, ItsGameIsOfferedAsTheWayBackToTheTableAndRejoinsThroughItsLog) {
    LeaveBehind();
    if (HasFatalFailure()) return;
    EXPECT_EQ(NoteText()->text(), QStringLiteral("Rejoin Anna's table (Swedish, turn 2)?"));
    EXPECT_EQ(NoteButton("ResumeButton")->text(), QStringLiteral("Rejoin"));
    EXPECT_EQ(NoteButton("DiscardButton")->text(), QStringLiteral("Discard"));
    Click(NoteButton("ResumeButton"));
    EXPECT_FALSE(bo->window->AtTable());
    EXPECT_EQ(bo->window->State().PlayerCount, 1) << "nothing of the table's game is played as a local game";
    SignInDialog* dialog = nullptr;
    ASSERT_TRUE(
        WaitUntil([&] { return (dialog = bo->window->findChild<SignInDialog*>()) && dialog->isVisible(); }, kWait));
    const auto type = [dialog](const char* field, const QString& text) {
        auto* edit = dialog->findChild<QLineEdit*>(QLatin1String(field));
        edit->clear();
        QTest::keyClicks(edit, text);
    };
    type("Address", QStringLiteral("bo@localhost"));
    type("Password", server->PasswordOf(QStringLiteral("bo")));
    type("Server", QStringLiteral("127.0.0.1:%1").arg(server->Port()));
    Click(dialog->findChild<QPushButton*>(QStringLiteral("SignIn")));
    QPointer<QPushButton> trust = dialog->findChild<QPushButton*>(QStringLiteral("TrustCertificate"));
    ASSERT_TRUE(WaitUntil([&] { return !trust || trust->isVisible(); }, kWait));
    if (trust) Click(trust);
    ASSERT_TRUE(Settle([&] { return bo->Game() && bo->Table().CurrentPhase() == online::Table::Phase::Playing; }));
    EXPECT_EQ(bo->window->Lobby().HostWindow(), nullptr) << "the way back, not the host's dialog";
    ASSERT_TRUE(Settle([&] { return anna->Note().isEmpty(); })) << anna->Note().toStdString();
    ASSERT_TRUE(CaughtUp());
    EXPECT_EQ(bo->window->State().PlayerName[1], "Anna");
    EXPECT_EQ(bo->window->State().CurrentPlayer, 2);
    EXPECT_EQ(online::StateDigest(anna->window->State()), online::StateDigest(bo->window->State()));
    // Bo plays his turn at the table, and Anna's window sees it.
    PlayTurn();
    if (HasFatalFailure()) return;
    EXPECT_EQ(anna->window->State().CurrentPlayer, 1);
    EXPECT_FALSE(IsComputer(anna->window->State().Seats[2])) << "Bo's seat is his own again";
    // To the end: the boxes of the end are the high scores', none says that the table is gone.
    QStringList boxes;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&boxes] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        if (auto* box = qobject_cast<QMessageBox*>(dialog)) boxes << box->text();
        dialog->accept();
    });
    closer.start(20);
    while (!bo->window->State().GameOver) {
        PlayTurn();
        if (HasFatalFailure()) return;
    }
    ASSERT_TRUE(Settle([&] { return anna->window->State().GameOver; }));
    ASSERT_TRUE(CaughtUp());
    EXPECT_EQ(online::StateDigest(anna->window->State()), online::StateDigest(bo->window->State()));
    for (const QString& text : boxes) EXPECT_FALSE(text.contains(QStringLiteral("is gone"))) << text.toStdString();
    EXPECT_TRUE(bo->window->AtTable()) << "the window shows the table's end";
}

// Signing in through Play Online while the note offers the table's game: the way back stays
// offered, and the host's dialog does not open over it.
TEST_F(TableLeftBehind, SigningInKeepsTheWayBackOfferedInsteadOfTheHostsDialog) {
    LeaveBehind();
    if (HasFatalFailure()) return;
    bo->window->findChild<QAction*>(QStringLiteral("PlayOnline"))->trigger();
    SignInDialog* dialog = nullptr;
    ASSERT_TRUE(
        WaitUntil([&] { return (dialog = bo->window->findChild<SignInDialog*>()) && dialog->isVisible(); }, kWait));
    auto* password = dialog->findChild<QLineEdit*>(QStringLiteral("Password"));
    auto* address = dialog->findChild<QLineEdit*>(QStringLiteral("Address"));
    auto* serverField = dialog->findChild<QLineEdit*>(QStringLiteral("Server"));
    address->clear();
    QTest::keyClicks(address, QStringLiteral("bo@localhost"));
    QTest::keyClicks(password, server->PasswordOf(QStringLiteral("bo")));
    serverField->clear();
    QTest::keyClicks(serverField, QStringLiteral("127.0.0.1:%1").arg(server->Port()));
    Click(dialog->findChild<QPushButton*>(QStringLiteral("SignIn")));
    QPointer<QPushButton> trust = dialog->findChild<QPushButton*>(QStringLiteral("TrustCertificate"));
    ASSERT_TRUE(WaitUntil([&] { return !trust || trust->isVisible(); }, kWait));
    if (trust) Click(trust);
    // The dialog's acceptance is what opens the host's dialog, when anything does.
    QPointer<SignInDialog> open = dialog;
    ASSERT_TRUE(WaitUntil(
        [&] { return bo->window->Online().CurrentState() == OnlineConnection::State::Online && !open; }, kWait));
    EXPECT_TRUE(bo->window->Lobby().HostWindow() == nullptr || !bo->window->Lobby().HostWindow()->isVisible());
    ASSERT_NE(bo->window->Records().Note(), nullptr);
    EXPECT_EQ(NoteText()->text(), QStringLiteral("Rejoin Anna's table (Swedish, turn 2)?"));
    Click(NoteButton("ResumeButton"));
    ASSERT_TRUE(Settle([&] { return bo->Game() && bo->Table().CurrentPhase() == online::Table::Phase::Playing; }));
    ASSERT_TRUE(Settle([&] { return anna->Note().isEmpty(); })) << anna->Note().toStdString();
}

// Discard, signed in: this machine tells the table that it leaves, and the computer plays Bo's
// seat at once; the record and its note are gone.
TEST_F(TableLeftBehind, DiscardLeavesTheTable) {
    LeaveBehind();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(SignIn(*bo));
    Click(NoteButton("DiscardButton"));
    ASSERT_TRUE(Settle([&] { return anna->Note() == QStringLiteral("Bo's seat is played by the computer"); }))
        << anna->Note().toStdString();
    EXPECT_FALSE(bo->window->AtTable());
    RecordStore store(kept.filePath(QStringLiteral("games.sqlite")));
    store.Open();
    EXPECT_TRUE(store.Unfinished().empty());
    EXPECT_TRUE(QDir(kept.path()).entryList({QStringLiteral("games.sqlite.table-*")}).isEmpty());
}

// An invitation that comes during a game at a table is shown at once, with Decline only, and the
// game goes on under it; once the game is over it can be joined.
TEST_F(OnlineWindow, AnInvitationDuringAGameIsShownAndCanBeJoinedOnceTheGameIsOver) {
    ASSERT_TRUE(StartTwo(RuleSet::Swedish));
    Machine cy(QStringLiteral("cy"));
    ASSERT_TRUE(SignIn(cy));
    Host(cy, RuleSet::Swedish, {SeatSpec{SeatKind::Person, "Cy", ""}}, QStringLiteral("bo@localhost"));

    OnlineLobby& lobby = bo->window->Lobby();
    const QString later = QStringLiteral("cy invites you to a game. You can join once this game is over.");
    ASSERT_TRUE(WaitUntil([&] { return lobby.Note() && lobby.Note()->Text->text() == later; }, kWait))
        << (lobby.Note() ? lobby.Note()->Text->text().toStdString() : std::string("no note"));
    EXPECT_EQ(lobby.Note()->First->text(), QStringLiteral("Decline"));
    EXPECT_FALSE(lobby.Note()->Second->isVisible()) << "no Join during the game";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    PlayToTheEndAndAgree();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(WaitUntil(
        [&] { return lobby.Note() && lobby.Note()->Text->text() == QStringLiteral("cy invites you to a game"); },
        kWait))
        << (lobby.Note() ? lobby.Note()->Text->text().toStdString() : std::string("no note"));
    EXPECT_EQ(lobby.Note()->First->text(), QStringLiteral("Join"));
    EXPECT_EQ(lobby.Note()->Second->text(), QStringLiteral("Decline"));
    // The next game's display steps, fired by the test as the last game's were.
    auto timer = std::make_unique<ManualStepTimer>();
    bo->steps = timer.get();
    bo->window->SetOnlineTimer(std::move(timer));
    Click(lobby.Note()->First);
    ASSERT_TRUE(WaitUntil([&] { return lobby.GuestWindow() != nullptr && lobby.GuestWindow()->isVisible(); }, kWait));
    lobby.GuestWindow()->Players->Count->setValue(1);
    lobby.GuestWindow()->Players->Names[0]->setText(QStringLiteral("Bo"));
    Click(lobby.GuestWindow()->Join);
    ASSERT_TRUE(Settle([&] {
        cy.Fire();
        return bo->Game() && bo->Game()->Table().CurrentPhase() == online::Table::Phase::Playing &&
               bo->Game()->MachineLabel("cy@localhost") == QStringLiteral("Cy");
    })) << (bo->Game() ? bo->Game()->MachineLabel("cy@localhost").toStdString() : std::string("no game"));
}

// The chat's field refuses, as typed or pasted, what would take a line beyond the chat's bounds,
// and says how much is left; each line of the log shows its time; the log shows eight lines at
// least and grows with the window.
TEST_F(OnlineWindow, TheChatFieldRefusesTooLongALineAndTheLogShowsTimesAndGrows) {
    ASSERT_TRUE(StartTwo(RuleSet::Swedish));
    auto* line = anna->Find<QLineEdit>(QStringLiteral("ChatLine"));
    auto* left = anna->Find<QLabel>(QStringLiteral("ChatLeft"));
    EXPECT_EQ(left->text(), QStringLiteral("200 left"));
    QTest::keyClicks(line, QStringLiteral("hello"));
    EXPECT_EQ(left->text(), QStringLiteral("195 left"));
    // A paste that would go beyond the bound is refused whole, not cut.
    QApplication::clipboard()->setText(QString(250, QLatin1Char('x')));
    line->paste();
    EXPECT_EQ(line->text(), QStringLiteral("hello"));
    EXPECT_EQ(left->text(), QStringLiteral("195 left"));
    QApplication::clipboard()->setText(QStringLiteral(" there"));
    line->paste();
    EXPECT_EQ(line->text(), QStringLiteral("hello there"));
    EXPECT_EQ(left->text(), QStringLiteral("189 left"));
    QTest::keyClick(line, Qt::Key_Return);
    EXPECT_TRUE(line->text().isEmpty());
    // Beyond ASCII the bytes bind first: 128 of these fill a line.
    for (int i = 0; i < 150; ++i)
        QTest::sendKeyEvent(QTest::Click, line, Qt::Key_unknown, QString(QChar(0x00e9)), Qt::NoModifier);
    EXPECT_EQ(line->text(), QString(128, QChar(0x00e9)));
    EXPECT_EQ(left->text(), QStringLiteral("0 left"));
    QTest::keyClick(line, Qt::Key_Return);

    auto* log = bo->Find<QPlainTextEdit>(QStringLiteral("ChatLog"));
    ASSERT_TRUE(Settle([&] { return log->toPlainText().contains(QString(128, QChar(0x00e9))); }))
        << log->toPlainText().toStdString();
    const QStringList lines = log->toPlainText().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d Anna: hello there$")).match(lines[0]).hasMatch())
        << lines[0].toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d Anna: \u00e9{128}$")).match(lines[1]).hasMatch())
        << lines[1].toStdString();

    EXPECT_GE(log->height(), 8 * log->fontMetrics().lineSpacing());
    // The grip under the log, dragged down, makes it and the window taller.
    const int before = log->height(), window = bo->window->height();
    auto* grip = bo->Find<QWidget>(QStringLiteral("ChatGrip"));
    const auto send = [grip](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(at), QPointF(grip->mapToGlobal(at)), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(grip, &event);
    };
    const QPoint from = grip->rect().center(), to = from + QPoint(0, 40);
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    send(QEvent::MouseMove, to, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::NoButton);
    EXPECT_TRUE(WaitUntil([&] { return log->height() >= before + 30 && bo->window->height() >= window + 30; }, kWait))
        << before << " " << log->height() << " min " << log->minimumHeight() << " window " << window << " "
        << bo->window->height();
}

// At the end of a table's game the host's standings offer Play Again: a new room, the same
// machines invited, the guest's note asks in the host's name, and the next game has the same rule
// set and seats in the same order. A guest's standings offer nothing of the kind.
TEST_F(OnlineWindow, PlayAgainAtTheHostsStandingsStartsTheSameTableAgain) {
    ASSERT_TRUE(StartTwo(RuleSet::Swedish));
    const QString firstRoom = anna->Client().Room();
    PlayToTheEndAndAgree();
    if (HasFatalFailure()) return;
    const auto again = [](Machine& m) -> QPushButton* {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->inherits("velkaro::StandingsWindow") && w->parent() == m.window.get())
                return w->findChild<QPushButton*>(QStringLiteral("StandingsPlayAgain"));
        return nullptr;
    };
    ASSERT_NE(again(*anna), nullptr);
    ASSERT_TRUE(again(*anna)->isVisible());
    ASSERT_NE(again(*bo), nullptr);
    EXPECT_FALSE(again(*bo)->isVisible()) << "only the host offers it";
    for (Machine* m : {anna.get(), bo.get()}) {
        auto timer = std::make_unique<ManualStepTimer>();
        m->steps = timer.get();
        m->window->SetOnlineTimer(std::move(timer));
    }
    Click(again(*anna));

    OnlineLobby& lobby = bo->window->Lobby();
    ASSERT_TRUE(WaitUntil(
        [&] { return lobby.Note() && lobby.Note()->Text->text() == QStringLiteral("Anna asks for a rematch"); }, kWait))
        << (lobby.Note() ? lobby.Note()->Text->text().toStdString() : std::string("no note"));
    EXPECT_EQ(lobby.Note()->First->text(), QStringLiteral("Join"));
    EXPECT_EQ(lobby.Note()->Second->text(), QStringLiteral("Decline"));
    Click(lobby.Note()->First);
    EXPECT_EQ(lobby.GuestWindow(), nullptr) << "the same seats, asked no more";
    ASSERT_TRUE(Settle([&] {
        return anna->Game() && bo->Game() && anna->Game()->Table().Step() == 0 &&
               anna->Table().CurrentPhase() == online::Table::Phase::Playing &&
               bo->Table().CurrentPhase() == online::Table::Phase::Playing && !anna->window->State().GameOver;
    }));
    EXPECT_NE(anna->Client().Room(), firstRoom) << "a new room";
    for (Machine* m : {anna.get(), bo.get()}) {
        const auto& seats = m->Table().Seats();
        ASSERT_EQ(seats.size(), 2u);
        EXPECT_EQ(seats[0].spec, (SeatSpec{SeatKind::Person, "Anna", "anna@localhost"}));
        EXPECT_EQ(seats[1].spec, (SeatSpec{SeatKind::Person, "Bo", "bo@localhost"}));
        EXPECT_EQ(m->Table().State().ActiveRules, RuleSet::Swedish);
    }
    EXPECT_EQ(anna->window->State().PlayerName[2], "Bo");
}

// The host's window takes a finished table's room away once both machines have seen the end, the
// guest's showing the end and no word of a table gone; Play Again then makes the next room on the
// same connection, whose game is played to its end, and which goes in turn.
TEST_F(OnlineWindow, TheHostTakesAFinishedRoomAwayAndARematchOnTheSameConnectionPlaysToItsEnd) {
    ASSERT_TRUE(StartTwo(RuleSet::Swedish));
    const QString firstRoom = anna->Client().Room();
    ASSERT_TRUE(server->RoomStored(firstRoom));
    PlayToTheEndAndAgree();
    if (HasFatalFailure()) return;
    EXPECT_TRUE(WaitUntil([&] { return !server->RoomStored(firstRoom); }, kWait))
        << firstRoom.toStdString() << " is still kept";
    OnlineLobby& lobby = bo->window->Lobby();
    EXPECT_TRUE(bo->window->State().GameOver);
    EXPECT_TRUE(bo->Game() && bo->Game()->Finished());
    EXPECT_FALSE(bo->Note().contains(QStringLiteral("gone"))) << bo->Note().toStdString();

    QPushButton* again = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->inherits("velkaro::StandingsWindow") && w->parent() == anna->window.get())
            again = w->findChild<QPushButton*>(QStringLiteral("StandingsPlayAgain"));
    ASSERT_TRUE(again && again->isVisible());
    for (Machine* m : {anna.get(), bo.get()}) {
        auto timer = std::make_unique<ManualStepTimer>();
        m->steps = timer.get();
        m->window->SetOnlineTimer(std::move(timer));
    }
    Click(again);
    ASSERT_TRUE(WaitUntil(
        [&] { return lobby.Note() && lobby.Note()->Text->text() == QStringLiteral("Anna asks for a rematch"); }, kWait))
        << (lobby.Note() ? lobby.Note()->Text->text().toStdString() : std::string("no note"));
    Click(lobby.Note()->First);
    ASSERT_TRUE(Settle([&] {
        return anna->Game() && bo->Game() && anna->Table().Step() == 0 &&
               anna->Table().CurrentPhase() == online::Table::Phase::Playing &&
               bo->Table().CurrentPhase() == online::Table::Phase::Playing && !anna->window->State().GameOver;
    }));
    const QString secondRoom = anna->Client().Room();
    ASSERT_NE(secondRoom, firstRoom);
    EXPECT_TRUE(server->RoomStored(secondRoom));
    PlayToTheEndAndAgree();
    if (HasFatalFailure()) return;
    EXPECT_TRUE(WaitUntil([&] { return !server->RoomStored(secondRoom); }, kWait))
        << secondRoom.toStdString() << " is still kept";
}

// A rematch that every guest declines: the host's note says so, and the table's room goes.
TEST_F(OnlineWindow, ARematchDeclinedByEveryGuestIsSaidAtTheHost) {
    ASSERT_TRUE(StartTwo(RuleSet::Swedish));
    PlayToTheEndAndAgree();
    if (HasFatalFailure()) return;
    QPushButton* again = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->inherits("velkaro::StandingsWindow") && w->parent() == anna->window.get())
            again = w->findChild<QPushButton*>(QStringLiteral("StandingsPlayAgain"));
    ASSERT_TRUE(again && again->isVisible());
    Click(again);
    OnlineLobby& lobby = bo->window->Lobby();
    ASSERT_TRUE(WaitUntil(
        [&] { return lobby.Note() && lobby.Note()->Text->text() == QStringLiteral("Anna asks for a rematch"); },
        kWait));
    OnlineLobby& host = anna->window->Lobby();
    ASSERT_TRUE(WaitUntil(
        [&] {
            return host.Note() && host.Note()->Text->text() == QStringLiteral("Waiting for bo to take up the rematch.");
        },
        kWait));
    Click(lobby.Note()->Second);
    ASSERT_TRUE(WaitUntil(
        [&] { return host.Note() && host.Note()->Text->text() == QStringLiteral("Nobody took up the rematch."); },
        kWait))
        << (host.Note() ? host.Note()->Text->text().toStdString() : std::string("no note"));
    EXPECT_TRUE(anna->window->AtTable()) << "the finished game stays on the card";
    EXPECT_TRUE(anna->window->TableGame()->Finished());
    Click(host.Note()->First);
    EXPECT_EQ(host.Note(), nullptr);
}

}  // namespace
}  // namespace velkaro::testing
