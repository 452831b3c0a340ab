// The window with game records: a game closed in the middle is offered back by a note under the
// card at the next start, and Resume puts it back exactly; Discard forgets it.

#include <QComboBox>
#include <QDir>
#include <QListView>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTableWidget>

#include "records/game_lock.h"
#include "records/record_store.h"
#include "tests/support/prepared_tables.h"
#include "tests/window/window_fixture.h"
#include "window/records_keeper.h"
#include "window/statistics_loader.h"

namespace velkaro::testing {
namespace {

// Runs `statements` on a connection of its own to the records file `path`, outside the window.
void Sql(const QString& path, const QStringList& statements) {
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture"));
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        for (const QString& sql : statements) {
            QSqlQuery query(db);
            ASSERT_TRUE(query.exec(sql)) << sql.toStdString() << ": " << query.lastError().text().toStdString();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fixture"));
}

class RecordsWindowTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        recordsPath_ = dir_.filePath(QStringLiteral("data/games.sqlite"));
    }
    // Starts the window and waits for its records, opened after the first frame.
    void StartWithRecords() {
        StartAt(IniPath());
        ASSERT_TRUE(QTest::qWaitFor([&] { return window_->Records().Opened(); }, 60'000));
    }
    ResumeNote* Note() { return window_->Records().Note(); }
    std::string NoteText() { return Note()->findChild<QLabel*>(QStringLiteral("ResumeText"))->text().toStdString(); }
    void Restart() {
        window_.reset();
        StartWithRecords();
    }
    // Two seats, Anna and Bo, in a new Swedish game.
    void AnnaAndBo() {
        SwitchTo(RuleSet::Swedish);
        window_->State().PlayerCount = 2;
        window_->State().PlayerName[1] = "Anna";
        window_->State().PlayerName[2] = "Bo";
        Item(QStringLiteral("Nyttspel"))->trigger();
    }
};

TEST_F(RecordsWindowTest, AGameClosedMidTurnIsResumedExactly) {
    StartWithRecords();
    EXPECT_EQ(Note(), nullptr) << "nothing to resume at the first start";
    AnnaAndBo();
    ThrowWith("66612");
    ClickCell(QStringLiteral("Poang6"));  // Anna: 18
    ThrowWith("12345");                   // Bo
    Click(Die(2));
    ThrowWith("6663");
    Click(Die(5));
    const SavedGame before = SavedGameOf(window_->State());
    ASSERT_EQ(before.throwsLeft, 1);

    Restart();
    ResumeNote* note = Note();
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(NoteText(), "Resume the unfinished game of Swedish (Anna, Bo, turn 1)?");
    EXPECT_TRUE(note->isVisible());
    // The fresh game stays in place until the player chooses.
    EXPECT_EQ(window_->State().PlayerCount, 1);
    EXPECT_FALSE(window_->State().Thrown);
    EXPECT_TRUE(ThrowButton()->isEnabled());
    const int cardWidth = window_->centralWidget()->width();
    EXPECT_LE(note->width(), cardWidth) << "the note fits under the card";

    Click(note->findChild<QPushButton*>(QStringLiteral("ResumeButton")));
    EXPECT_EQ(Note(), nullptr);
    EXPECT_EQ(SavedGameOf(window_->State()), before);
    EXPECT_TRUE(ThrowButton()->isEnabled());
    EXPECT_TRUE(Die(1)->isEnabled());
    EXPECT_EQ(Cell(QStringLiteral("PoangChans"))->text(), QString());
    EXPECT_EQ(Find<QLabel>(QStringLiteral("Score1"))->text().toStdString(), "18");

    // Closing the window is no way to throw again: the next start offers the same dice.
    Restart();
    ASSERT_NE(Note(), nullptr);
    Click(Note()->findChild<QPushButton*>(QStringLiteral("ResumeButton")));
    EXPECT_EQ(SavedGameOf(window_->State()), before);
    // And the game goes on: Bo's last throw with dice 2 and 5 held, then his booking.
    ThrowWith("666");
    EXPECT_EQ(window_->State().Dice[1], 6);
    EXPECT_EQ(window_->State().Dice[2], 2);
    EXPECT_EQ(window_->State().Dice[5], 3);
    EXPECT_FALSE(ThrowButton()->isEnabled());
    ClickCell(QStringLiteral("PoangYatzy"));
    EXPECT_EQ(window_->State().CurrentPlayer, 1);
    Restart();
    ASSERT_NE(Note(), nullptr);
    EXPECT_EQ(NoteText(), "Resume the unfinished game of Swedish (Anna, Bo, turn 2)?");
}

TEST_F(RecordsWindowTest, DiscardForgetsTheGameAndPlayingOnIsThePlayersChoice) {
    StartWithRecords();
    AnnaAndBo();
    ThrowWith("11111");
    Restart();
    ASSERT_NE(Note(), nullptr);
    // The fresh game can be played while the note waits.
    ThrowWith("22222");
    EXPECT_TRUE(window_->State().Thrown);
    ASSERT_NE(Note(), nullptr);
    Click(Note()->findChild<QPushButton*>(QStringLiteral("DiscardButton")));
    EXPECT_EQ(Note(), nullptr);
    EXPECT_EQ(window_->State().Dice[1], 2) << "Discard leaves the game on the table alone";
    QSqlQuery query(window_->Records().Store()->Database());
    ASSERT_TRUE(query.exec(QStringLiteral("SELECT count(*) FROM games")) && query.next());
    EXPECT_EQ(query.value(0).toInt(), 1) << "only the game on the table is left";
}

TEST_F(RecordsWindowTest, AGameAnotherProgramHoldsIsNotOfferedAndDiscardLetsItGo) {
    StartWithRecords();
    AnnaAndBo();
    ThrowWith("11111");
    const auto id = window_->Records().Store()->LatestUnfinished();
    ASSERT_TRUE(id);
    const QString lock = GameLockPath(recordsPath_, *id);
    EXPECT_TRUE(QFile::exists(lock)) << "the window holds the game it plays";
    window_.reset();
    EXPECT_FALSE(QFile::exists(lock)) << "and lets it go when it closes";
    {
        const auto elsewhere = TakeGameLock(recordsPath_, *id);
        ASSERT_NE(elsewhere, nullptr);
        StartWithRecords();
        EXPECT_EQ(Note(), nullptr) << "a game played elsewhere is not offered";
        window_.reset();
    }
    StartWithRecords();
    ASSERT_NE(Note(), nullptr);
    EXPECT_EQ(TakeGameLock(recordsPath_, *id), nullptr) << "the window that offers the game holds it";
    Click(Note()->findChild<QPushButton*>(QStringLiteral("DiscardButton")));
    EXPECT_EQ(Note(), nullptr);
    EXPECT_FALSE(QFile::exists(lock)) << "Discard lets it go";
}

// A newer unfinished record the program cannot read (a seat kind it does not know) is passed
// over: the older game is offered all the same.
TEST_F(RecordsWindowTest, AnUnreadableRecordDoesNotHideAnOlderUnfinishedGame) {
    StartWithRecords();
    AnnaAndBo();
    ThrowWith("11111");
    window_.reset();
    Sql(recordsPath_, {"INSERT INTO games (rules, started, seats) VALUES ('swedish', '2026-12-25T10:00:00Z', 1)",
                       "INSERT INTO seats (game, seat, name, kind) VALUES (last_insert_rowid(), 1, 'Cy', 'robot')"});
    StartWithRecords();
    ASSERT_NE(Note(), nullptr);
    EXPECT_EQ(NoteText(), "Resume the unfinished game of Swedish (Anna, Bo, turn 1)?");
}

// The note names the seats as the players' window does: a computer by its strength.
TEST_F(RecordsWindowTest, TheNoteNamesComputerSeatsAsThePlayersWindowDoes) {
    StartWithRecords();
    AnnaAndBo();
    ThrowWith("11111");
    window_.reset();
    Sql(recordsPath_, {"UPDATE seats SET name = '', kind = 'good' WHERE seat = 2"});
    StartWithRecords();
    ASSERT_NE(Note(), nullptr);
    EXPECT_EQ(NoteText(), "Resume the unfinished game of Swedish (Anna, Computer (good), turn 1)?");
}

// A game whose end could not be written (the file refused its last booking) is not offered back
// at the next start: the end is written once the file takes writes again.
TEST_F(RecordsWindowTest, AGameWhoseEndCouldNotBeWrittenIsNotOfferedBack) {
    // A top ten out of reach, so that the game ends with the "Sorry" message alone.
    QFile ini(IniPath());
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Score-American]\nScore10=9999\n");
    ini.close();
    StartWithRecords();
    Item(QStringLiteral("Nyttspel"))->trigger();
    QStringList told;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            told << box->text();
            box->accept();
        }
    });
    closer.start(5);
    const QStringList cells{"Poang1",   "Poang2",      "Poang3",      "Poang4",          "Poang5",
                            "Poang6",   "PoangTretal", "PoangFyrtal", "PoangLitenStege", "PoangStorStege",
                            "PoangKok", "PoangChans",  "PoangYatzy"};
    QSqlQuery query(window_->Records().Store()->Database());
    for (const QString& cell : cells) {
        ThrowWith("12345");
        if (cell == cells.back()) {
            ASSERT_TRUE(query.exec(QStringLiteral("PRAGMA query_only = ON")));
        }
        ClickCell(cell);
    }
    ASSERT_TRUE(window_->State().GameOver);
    ASSERT_TRUE(QTest::qWaitFor([&] { return told.join('\n').contains(QStringLiteral("Unable to write to")); }, 60'000))
        << told.join('\n').toStdString();
    ASSERT_TRUE(query.exec(QStringLiteral("PRAGMA query_only = OFF")));
    query.finish();

    Restart();
    EXPECT_EQ(Note(), nullptr) << "the game played to its end is not offered";
    QSqlQuery finished(window_->Records().Store()->Database());
    ASSERT_TRUE(finished.exec(QStringLiteral("SELECT count(*) FROM games WHERE finished IS NOT NULL")) &&
                finished.next());
    EXPECT_EQ(finished.value(0).toInt(), 1);
}

// The note offering a game is not held back by the reading of the whole file for damage, which
// takes seconds on a large file: here the damage lies in old games the note never reads, so the
// note comes first; the damage found then sets the file aside, as at the start, and withdraws it.
TEST_F(RecordsWindowTest, TheNoteDoesNotWaitForTheWholeFileToBeChecked) {
    {
        RecordStore store(recordsPath_);
        ASSERT_EQ(store.Open().access, RecordStore::Access::Writable);
        QSqlDatabase db = store.Database();
        for (const char* sql :
             {"WITH RECURSIVE g(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM g WHERE n < 400) "
              "INSERT INTO games (id, rules, started, finished, seats) "
              "SELECT n, 'american', '2026-01-01T10:00:00Z', '2026-01-01T10:20:00Z', 1 FROM g",
              "INSERT INTO seats (game, seat, name, kind, total, rank, bonus, yahtzees) "
              "SELECT id, 1, 'Cy', 'person', 200, 1, 0, 0 FROM games",
              "WITH RECURSIVE t(turn) AS (SELECT 1 UNION ALL SELECT turn + 1 FROM t WHERE turn < 13) "
              "INSERT INTO turns (game, turn, seat, category, col, points) "
              "SELECT id, turn, 1, 'Chance', 1, 15 FROM games, t ORDER BY id, turn",
              "INSERT INTO throws (game, turn, throw, held, faces) "
              "SELECT game, turn, 1, '00000', '12345' FROM turns ORDER BY game, turn",
              "INSERT INTO games (id, rules, started, seats) VALUES (401, 'swedish', '2026-12-25T14:00:00Z', 2)",
              "INSERT INTO seats (game, seat, name, kind) VALUES (401, 1, 'Anna', 'person'), (401, 2, 'Bo', 'person')",
              "INSERT INTO turns (game, turn, seat) VALUES (401, 1, 1)",
              "INSERT INTO throws (game, turn, throw, held, faces) VALUES (401, 1, 1, '00000', '66512')"}) {
            QSqlQuery query(db);
            ASSERT_TRUE(query.exec(QString::fromLatin1(sql))) << sql << query.lastError().text().toStdString();
        }
    }
    {
        // A page in the middle of the file, among the old games, overwritten.
        QFile file(recordsPath_);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        const qint64 pages = file.size() / 4096;
        ASSERT_GT(pages, 20);
        file.seek(pages / 2 * 4096);
        file.write(QByteArray(4096, '\x5a'));
    }
    int shown = 0;
    struct Shown : QObject {
        int* count;
        explicit Shown(int* c) : count(c) {}
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Show && watched->objectName() == QStringLiteral("ResumeNote")) ++*count;
            return false;
        }
    } watch(&shown);
    qApp->installEventFilter(&watch);
    QStringList told;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            told << box->text();
            box->accept();
        }
    });
    closer.start(5);
    StartWithRecords();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !told.isEmpty(); }, 60'000)) << "the damage is told";
    qApp->removeEventFilter(&watch);
    EXPECT_EQ(shown, 1) << "the note came before the whole file was read";
    EXPECT_TRUE(told.front().contains(QStringLiteral("could not be read"))) << told.front().toStdString();
    EXPECT_EQ(Note(), nullptr) << "the game of the damaged file is no longer offered";
    EXPECT_EQ(QDir(dir_.filePath(QStringLiteral("data"))).entryList({"games.sqlite.broken-*"}, QDir::Files).size(), 1);
    // The new file records the next game.
    ThrowWith("12345");
    QSqlQuery games(window_->Records().Store()->Database());
    ASSERT_TRUE(games.exec(QStringLiteral("SELECT count(*) FROM games")) && games.next());
    EXPECT_EQ(games.value(0).toInt(), 1);
}

TEST_F(RecordsWindowTest, AnUnwritableFolderIsToldOnceAndTheGameGoesOn) {
    QFile plain(dir_.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    recordsPath_ = dir_.filePath(QStringLiteral("plain/games.sqlite"));
    // The box comes after the first frame, when the records are opened: every message box that
    // opens is counted and closed.
    int boxes = 0;
    QString text;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            ++boxes;
            text = box->text();
            box->accept();
        }
    });
    closer.start(5);
    StartAt(IniPath());
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxes == 1; }, 60'000));
    EXPECT_TRUE(text.contains(QStringLiteral("Unable to write to"))) << text.toStdString();
    EXPECT_TRUE(text.contains(recordsPath_)) << text.toStdString();
    ThrowWith("12345");
    ClickCell(QStringLiteral("PoangChans"));
    EXPECT_EQ(Cell(QStringLiteral("PoangChans"))->text().toStdString(), "15");
    ThrowWith("12345");
    ClickCell(QStringLiteral("PoangYatzy"));
    // What the clicks queued runs now; a second box would open (and be counted) in here.
    QCoreApplication::processEvents();
    EXPECT_EQ(boxes, 1) << "told only once";
}

}  // namespace
}  // namespace velkaro::testing

namespace velkaro::testing {
namespace {

// In the review of a game of two seats the costliest choices say whose each was, and the review
// narrows to one seat's choices.
TEST_F(RecordsWindowTest, TheReviewOfTwoSeatsNamesWhoseChoiceAndShowsOneSeat) {
    testing::UsePreparedTable(RuleSet::Swedish);
    QFile ini(IniPath());
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Score-Swedish]\nScore10=9999\n");  // a top ten out of reach: no name entry
    ini.close();
    StartWithRecords();
    AnnaAndBo();
    QTimer answer;  // the game end's messages
    QObject::connect(&answer, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); box && box->isVisible())
            box->accept();
    });
    answer.start(10);
    const char* const cells[] = {"Poang1",   "Poang2",     "Poang3",     "Poang4",          "Poang5",
                                 "Poang6",   "Poang1par",  "Poang2par",  "PoangTretal",     "PoangFyrtal",
                                 "PoangKok", "PoangChans", "PoangYatzy", "PoangLitenStege", "PoangStorStege"};
    for (const char* cell : cells) {
        for (int seat = 1; seat <= 2; ++seat) {
            ThrowWith(seat == 1 ? "12345" : "66655");
            ClickCell(QString::fromLatin1(cell));
        }
    }
    ASSERT_TRUE(window_->State().GameOver);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Item(QStringLiteral("ReviewLast"))->isEnabled(); }, 60'000));
    Item(QStringLiteral("ReviewLast"))->trigger();
    auto* review = window_->findChild<QDialog*>(QStringLiteral("Review"));
    ASSERT_NE(review, nullptr);
    auto* costliest = review->findChild<QLabel*>(QStringLiteral("Costliest"));
    auto* decisions = review->findChild<QTableWidget*>(QStringLiteral("Decisions"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return decisions->rowCount() == 30; }, 120'000));
    QStringList lines = costliest->text().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 4) << costliest->text().toStdString();
    for (int i = 1; i < lines.size(); ++i)
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^(Anna|Bo), turn \\d+: booked .+ for \\d+; best was .+, "
                                                      "\u2212\\d+\\.\\d$"))
                        .match(lines[i])
                        .hasMatch())
            << lines[i].toStdString();

    // Bo's choices alone: his rows, and his costliest choices without his name before each.
    auto* whose = review->findChild<QComboBox*>(QStringLiteral("Whose"));
    ASSERT_NE(whose, nullptr);
    EXPECT_EQ(whose->currentText(), QStringLiteral("Everyone's choices"));
    ASSERT_EQ(whose->count(), 3);
    EXPECT_EQ(whose->itemText(2), QStringLiteral("Bo"));
    whose->setCurrentIndex(2);
    ASSERT_EQ(decisions->rowCount(), 15);
    for (int row = 0; row < decisions->rowCount(); ++row)
        EXPECT_EQ(decisions->item(row, 1)->text(), QStringLiteral("Bo"));
    lines = costliest->text().split(QLatin1Char('\n'));
    ASSERT_GE(lines.size(), 2) << costliest->text().toStdString();
    for (int i = 1; i < lines.size(); ++i)
        EXPECT_TRUE(lines[i].startsWith(QStringLiteral("turn "))) << lines[i].toStdString();
    whose->setCurrentIndex(0);
    EXPECT_EQ(decisions->rowCount(), 30);
    review->close();
    delete review;
}

TEST_F(RecordsWindowTest, FinishedGamesAreReviewedCountedAndExported) {
    // A top ten out of reach, so that a game ends with the "Sorry" message alone.
    QFile ini(IniPath());
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Score-American]\nScore10=9999\n");
    ini.close();
    StartWithRecords();
    // Two finished games of one seat named with a comma and a leading =.
    window_->State().PlayerName[1] = "=Anna, the 1st";
    Item(QStringLiteral("Nyttspel"))->trigger();
    EXPECT_FALSE(Item(QStringLiteral("ReviewLast"))->isEnabled());
    for (int game = 0; game < 2; ++game) {
        for (const char* cell :
             {"Poang1", "Poang2", "Poang3", "Poang4", "Poang5", "Poang6", "PoangTretal", "PoangFyrtal",
              "PoangLitenStege", "PoangStorStege", "PoangKok", "PoangChans", "PoangYatzy"}) {
            ThrowWith("12345");
            if (std::string(cell) == "PoangYatzy") OnNextMessageBox([](QMessageBox*) {});  // no high score
            ClickCell(QString::fromLatin1(cell));
        }
        ASSERT_TRUE(window_->State().GameOver);
        Item(QStringLiteral("Nyttspel"))->trigger();
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return Item(QStringLiteral("ReviewLast"))->isEnabled(); }, 60'000));

    // The last game replayed: every booking of 1 2 3 4 5 at the first throw, the costliest named
    // first, once the engine's table is ready (computed here, in the tests' own cache).
    Item(QStringLiteral("ReviewLast"))->trigger();
    auto* review = window_->findChild<QDialog*>(QStringLiteral("Review"));
    ASSERT_NE(review, nullptr);
    auto* costliest = review->findChild<QLabel*>(QStringLiteral("Costliest"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return costliest->text().startsWith(QStringLiteral("The costliest choices:")); },
                                120000));
    const QStringList lines = costliest->text().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 4) << costliest->text().toStdString();
    for (int i = 1; i < lines.size(); ++i)
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^turn \\d+: booked .+ for \\d+; best was .+, \u2212\\d+\\.\\d$"))
                        .match(lines[i])
                        .hasMatch())
            << lines[i].toStdString();
    auto* decisions = review->findChild<QTableWidget*>(QStringLiteral("Decisions"));
    EXPECT_EQ(decisions->rowCount(), 13) << "one throw, one booking a turn";
    EXPECT_EQ(decisions->item(0, 1)->text().toStdString(), "=Anna, the 1st");
    review->close();
    delete review;

    // A computer's seat is named as the players' window names it.
    Sql(recordsPath_, {"UPDATE seats SET name = '', kind = 'expert'"});
    Item(QStringLiteral("ReviewLast"))->trigger();
    review = window_->findChild<QDialog*>(QStringLiteral("Review"));
    ASSERT_NE(review, nullptr);
    decisions = review->findChild<QTableWidget*>(QStringLiteral("Decisions"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return decisions->rowCount() == 13; }, 120000));
    EXPECT_EQ(decisions->item(0, 1)->text().toStdString(), "Computer (expert)");
    review->close();
    delete review;
    Sql(recordsPath_, {"UPDATE seats SET name = '=Anna, the 1st', kind = 'person'"});

    Item(QStringLiteral("Statistics"))->trigger();
    StatisticsView* view = window_->StatisticsWindow().View();
    ASSERT_NE(view, nullptr) << "the statistics module is loaded";
    QDialog* statistics = view->Dialog();
    EXPECT_EQ(statistics->objectName(), QStringLiteral("Statistics"));
    EXPECT_TRUE(statistics->isVisible());
    auto* table = statistics->findChild<QTableWidget*>(QStringLiteral("Figures"));
    ASSERT_EQ(table->rowCount(), 1);
    EXPECT_EQ(table->item(0, 0)->text().toStdString(), "=Anna, the 1st");
    EXPECT_EQ(table->item(0, 2)->text().toStdString(), "2");
    auto* games = statistics->findChild<QListView*>(QStringLiteral("Games"));
    EXPECT_EQ(games->model()->rowCount(), 2);

    const QString csv = dir_.filePath(QStringLiteral("games.csv"));
    ASSERT_TRUE(view->ExportTo(csv));
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.contains(",\"'=Anna, the 1st\",person,")) << text.toStdString();
    EXPECT_EQ(text.count("\r\n"), 3);

    // An export to a folder that does not exist says so and writes nothing.
    int boxes = 0;
    OnNextMessageBox([&boxes](QMessageBox* box) {
        ++boxes;
        EXPECT_TRUE(box->text().contains(QStringLiteral("Unable to write to")));
    });
    EXPECT_FALSE(view->ExportTo(dir_.filePath(QStringLiteral("no/such/folder/games.csv"))));
    EXPECT_EQ(boxes, 1);
}

}  // namespace
}  // namespace velkaro::testing
