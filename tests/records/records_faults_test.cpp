// Faults of the records file, as a table: the game goes on, the player is told once, and the
// file is whole afterwards. Then a writer killed in the middle of its writes, and two writers on
// one file.

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>
#include <chrono>
#include <functional>

#include "records/game_lock.h"
#include "records/record_store.h"
#include "records/recorder.h"
#include "tests/config/child_process.h"
#include "tests/records/random_play.h"

namespace velkaro {
namespace {

using namespace std::chrono_literals;
using testing::RandomTable;

QByteArray Digest(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Runs `sql` on a connection of its own to `path`, outside any store.
void Sql(const QString& path, const QStringList& statements) {
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture"));
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        for (const QString& sql : statements) {
            QSqlQuery query(db);
            ASSERT_TRUE(query.exec(sql)) << sql.toStdString();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fixture"));
}

QString IntegrityOf(const QString& path) {
    QString result;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(QStringLiteral("PRAGMA integrity_check")) && query.next())
                result = query.value(0).toString();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("check"));
    return result;
}

// A records file of `games` finished games, closed again.
void RecordGames(const QString& path, int games) {
    RecordStore store(path);
    ASSERT_EQ(store.Open().access, RecordStore::Access::Writable);
    Recorder recorder(store, [](const QString& message) { FAIL() << message.toStdString(); });
    RandomTable table(RuleSet::Swedish, 2, 3);
    table.recorder = &recorder;
    for (int g = 0; g < games; ++g) {
        table.NewGame();
        while (!table.state.GameOver) table.Step();
    }
}

struct Fault {
    const char* name;
    // Prepares the folder `dir`; returns the path of the records file to open.
    std::function<QString(const QString& dir)> prepare;
    RecordStore::Access access;
    bool setAside;    // the file found is renamed aside and a new one begun
    bool writesFail;  // recording a game fails, and the player is told once
    bool unchanged;   // the file is byte for byte what it was
};

TEST(RecordsFaults, TheGameGoesOnAndThePlayerIsToldOnce) {
    const Fault faults[] = {
        {"a folder that cannot be made",
         [](const QString& dir) {
             WriteFile(dir + "/plain", "a file where the folder would be");
             return dir + "/plain/velkaro/games.sqlite";
         },
         RecordStore::Access::Closed, false, true, false},
        {"random bytes",
         [](const QString& dir) {
             QByteArray noise;
             for (int i = 0; i < 8192; ++i) noise.append(static_cast<char>((i * 7919) % 251));
             WriteFile(dir + "/games.sqlite", noise);
             return dir + "/games.sqlite";
         },
         RecordStore::Access::Writable, true, false, false},
        {"a text file",
         [](const QString& dir) {
             WriteFile(dir + "/games.sqlite", "[Settings]\nRules=1\n");
             return dir + "/games.sqlite";
         },
         RecordStore::Access::Writable, true, false, false},
        {"another program's database",
         [](const QString& dir) {
             Sql(dir + "/games.sqlite", {"CREATE TABLE notes (text TEXT)", "INSERT INTO notes VALUES ('mine')"});
             return dir + "/games.sqlite";
         },
         RecordStore::Access::Writable, true, false, false},
        // Another program's file of any version is told by its tables, not by its version.
        {"another program's database of version 1",
         [](const QString& dir) {
             Sql(dir + "/games.sqlite",
                 {"CREATE TABLE notes (text TEXT)", "INSERT INTO notes VALUES ('mine')", "PRAGMA user_version = 1"});
             return dir + "/games.sqlite";
         },
         RecordStore::Access::Writable, true, false, false},
        {"another program's database of a later version",
         [](const QString& dir) {
             Sql(dir + "/games.sqlite",
                 {"CREATE TABLE notes (text TEXT)", "INSERT INTO notes VALUES ('mine')", "PRAGMA user_version = 7"});
             return dir + "/games.sqlite";
         },
         RecordStore::Access::Writable, true, false, false},
        {"tables of the game's names with a column missing",
         [](const QString& dir) {
             Sql(dir + "/games.sqlite",
                 {"CREATE TABLE games (id INTEGER PRIMARY KEY, rules TEXT, started TEXT, seats INTEGER)",
                  "CREATE TABLE seats (game INTEGER, seat INTEGER, name TEXT, kind TEXT)",
                  "CREATE TABLE turns (game INTEGER, turn INTEGER, seat INTEGER)",
                  "CREATE TABLE throws (game INTEGER, turn INTEGER, throw INTEGER, held TEXT, faces TEXT)",
                  "PRAGMA user_version = 1"});
             return dir + "/games.sqlite";
         },
         RecordStore::Access::Writable, true, false, false},
        {"damaged pages",
         [](const QString& dir) {
             const QString path = dir + "/games.sqlite";
             RecordGames(path, 20);
             QFile file(path);
             EXPECT_TRUE(file.open(QIODevice::ReadWrite));
             const qint64 size = file.size();
             for (qint64 at = 4096 * 2; at < size; at += 4096 * 3) {
                 file.seek(at);
                 file.write(QByteArray(700, '\x5a'));
             }
             return path;
         },
         RecordStore::Access::Writable, true, false, false},
        {"a newer schema",
         [](const QString& dir) {
             Sql(dir + "/games.sqlite",
                 {"CREATE TABLE games (id INTEGER PRIMARY KEY, rules TEXT, started TEXT, finished TEXT, seats INTEGER, "
                  "venue TEXT)",
                  "PRAGMA user_version = 99"});
             return dir + "/games.sqlite";
         },
         RecordStore::Access::ReadOnly, false, true, true},
        {"a full disk",
         [](const QString& dir) {
             const QString path = dir + "/games.sqlite";
             RecordGames(path, 1);
             return path;
         },
         RecordStore::Access::Writable, false, true, false},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString path = fault.prepare(dir.path());
        const QByteArray before = Digest(path);
        RecordStore store(path);
        const RecordStore::Opening opening = store.Open();
        EXPECT_EQ(opening.access, fault.access) << opening.error.toStdString();
        EXPECT_EQ(!opening.setAside.isEmpty(), fault.setAside) << opening.setAside.toStdString();
        if (fault.setAside) {
            EXPECT_TRUE(opening.setAside.startsWith(path + ".broken-"));
            EXPECT_EQ(Digest(opening.setAside), before) << "the file set aside is the file found";
        }
        if (std::string(fault.name) == "a full disk") {
            QSqlQuery query(store.Database());
            ASSERT_TRUE(query.exec("PRAGMA page_count") && query.next());
            const int pages = query.value(0).toInt();
            query.finish();
            ASSERT_TRUE(query.exec(QStringLiteral("PRAGMA max_page_count = %1").arg(pages)));
        }

        std::vector<QString> told;
        Recorder recorder(store, [&told](const QString& message) { told.push_back(message); });
        RandomTable table(RuleSet::American, 2, 21);
        table.recorder = &recorder;
        // Enough games that a full disk runs out of room in the pages it has.
        for (int game = 0; game < (fault.writesFail ? 30 : 2); ++game) {
            table.NewGame();
            while (!table.state.GameOver) table.Step();
        }
        EXPECT_TRUE(table.state.GameOver) << "the game goes on to its end";
        EXPECT_EQ(told.size(), fault.writesFail ? 1u : 0u);
        if (!told.empty()) {
            EXPECT_TRUE(told.front().contains(path)) << told.front().toStdString();
        }
        if (fault.unchanged) {
            EXPECT_EQ(Digest(path), before);
        }
        if (fault.access != RecordStore::Access::Closed) {
            store.~RecordStore();
            new (&store) RecordStore(path);
            EXPECT_EQ(IntegrityOf(path), QStringLiteral("ok"));
        }
        if (!fault.writesFail) {
            RecordStore again(path);
            ASSERT_EQ(again.Open().access, RecordStore::Access::Writable);
            QSqlQuery query(again.Database());
            ASSERT_TRUE(query.exec("SELECT count(*) FROM games WHERE finished IS NOT NULL") && query.next());
            EXPECT_EQ(query.value(0).toInt(), 2) << "both games recorded in the new file";
        }
    }
}

// A game whose record could not be written is never offered back as a game to go on with: the
// record of a game the full disk cut short is removed, and an end that could not be written is
// written once the file takes writes again.
TEST(RecordsFaults, AGameWhoseRecordFailedIsNotOfferedBack) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    {
        SCOPED_TRACE("a disk that fills in the middle of the games");
        const QString path = dir.filePath("full.sqlite");
        RecordGames(path, 1);
        {
            RecordStore store(path);
            ASSERT_EQ(store.Open().access, RecordStore::Access::Writable);
            QSqlQuery query(store.Database());
            ASSERT_TRUE(query.exec("PRAGMA page_count") && query.next());
            const int pages = query.value(0).toInt();
            query.finish();
            ASSERT_TRUE(query.exec(QStringLiteral("PRAGMA max_page_count = %1").arg(pages)));
            std::vector<QString> told;
            Recorder recorder(store, [&told](const QString& message) { told.push_back(message); });
            RandomTable table(RuleSet::American, 2, 21);
            table.recorder = &recorder;
            for (int game = 0; game < 30; ++game) {
                table.NewGame();
                while (!table.state.GameOver) table.Step();
            }
            ASSERT_EQ(told.size(), 1u) << "the disk filled";
        }
        RecordStore again(path);
        ASSERT_EQ(again.Open().access, RecordStore::Access::Writable);
        EXPECT_TRUE(again.Unfinished().empty());
        EXPECT_FALSE(TakeUnfinished(again));
        EXPECT_EQ(IntegrityOf(path), QStringLiteral("ok"));
    }
    {
        SCOPED_TRACE("the end of a game refused");
        const QString path = dir.filePath("end.sqlite");
        RecordStore store(path);
        ASSERT_EQ(store.Open().access, RecordStore::Access::Writable);
        std::vector<QString> told;
        std::vector<qint64> finished;
        Recorder recorder(store, [&told](const QString& message) { told.push_back(message); });
        recorder.OnFinished([&finished](qint64 game) { finished.push_back(game); });
        RandomTable table(RuleSet::Swedish, 2, 8);
        table.recorder = &recorder;
        table.NewGame();
        const int cells = CategoriesOnCard(RuleSet::Swedish) * 2;
        while (BookingsMade(SavedGameOf(table.state)) != cells - 1 || !table.state.Thrown) table.Step();
        const auto id = recorder.CurrentGame();
        ASSERT_TRUE(id);
        QSqlQuery query(store.Database());
        ASSERT_TRUE(query.exec("PRAGMA query_only = ON"));
        const auto free = table.FreeCells();
        ASSERT_EQ(free.size(), 1u);
        ASSERT_TRUE(table.game.BookCategory(free.front().first, free.front().second));
        ASSERT_TRUE(table.state.GameOver);
        ASSERT_EQ(told.size(), 1u) << "the end was refused";
        EXPECT_TRUE(finished.empty());
        EXPECT_EQ(TakeGameLock(path, *id), nullptr) << "the game stays held while its end waits";
        ASSERT_TRUE(query.exec("PRAGMA query_only = OFF"));

        // The next step writes it.
        table.NewGame();
        EXPECT_EQ(finished, std::vector<qint64>{*id});
        const auto record = store.Load(*id);
        ASSERT_TRUE(record);
        EXPECT_FALSE(record->finished.isEmpty());
        EXPECT_EQ(record->turns.size(), static_cast<std::size_t>(cells));
        EXPECT_TRUE(store.Unfinished().empty());
        EXPECT_NE(TakeGameLock(path, *id), nullptr) << "and lets the game go";
    }
}

// A writer killed at chosen moments in the middle of its writes leaves a whole file, with its
// game up to the last booking it had reported, or the one after it that it had no time to report
// (or one fewer, when its last word was that it was undoing a booking).
TEST(RecordsFaults, AWriterKilledMidWriteLeavesTheFileWhole) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("games.sqlite");
    const int cardCells = CategoriesOnCard(RuleSet::Swedish) * 2;
    for (int bookings : {1, 2, 5, 13, 29}) {
        SCOPED_TRACE("killed after booking " + std::to_string(bookings));
        int reported = 0;
        bool undoing = false;  // the writer's last word: an undo was under way
        {
            ChildProcess writer({VELKARO_RECORDS_WRITER, path.toStdString(), std::to_string(bookings), "0"});
            ASSERT_EQ(writer.ReadLine(60s), "ready");
            writer.Send("go\n");
            const auto take = [&reported, &undoing](const std::string& line) {
                undoing = line == "undoing";
                if (line == "game") reported = 0;
                if (line.rfind("booked ", 0) == 0) reported = std::stoi(line.substr(7));
            };
            for (int seen = 0; seen < bookings;) {
                const std::string line = writer.ReadLine(60s);
                ASSERT_FALSE(line.empty());
                take(line);
                if (line.rfind("booked ", 0) == 0) ++seen;
            }
            EXPECT_EQ(writer.Kill(), -SIGKILL);
            // What it had reported before it died is still in the pipe.
            for (std::string line = writer.ReadLine(10s); !line.empty(); line = writer.ReadLine(10s)) take(line);
        }
        EXPECT_EQ(IntegrityOf(path), QStringLiteral("ok"));
        RecordStore store(path);
        ASSERT_EQ(store.Open().access, RecordStore::Access::Writable);
        const auto id = store.LatestUnfinished();
        if (!id) {
            // Killed between two games: the last one was finished, by its last booking, reported or
            // written in the moment before the kill.
            EXPECT_TRUE(reported == 0 || reported >= cardCells - 1) << reported;
            continue;
        }
        const auto record = store.Load(*id);
        ASSERT_TRUE(record);
        const auto saved = SavedGameOfRecord(*record);
        ASSERT_TRUE(saved) << "the unfinished game can be resumed";
        const int made = BookingsMade(*saved);
        EXPECT_GE(made, undoing ? reported - 1 : reported);
        EXPECT_LE(made, reported + 1);
        ASSERT_TRUE(store.Discard(*id));
    }
}

// An unfinished game is offered only when no running program plays it: the writer holds its game
// while it lives, a writer killed with SIGKILL leaves its game to be offered, a finished game
// leaves nothing. Whoever takes the game holds it until it lets go.
TEST(RecordsFaults, AnUnfinishedGameIsOfferedOnlyWhenNoRunningProgramPlaysIt) {
    struct Case {
        const char* name;
        long games;  // the writer's games; -1: it stops after its first booking, its game unfinished
        bool kill;   // killed with SIGKILL after its first booking; otherwise left running
        bool offered;
    };
    const Case cases[] = {
        {"a game its running writer plays", -1, false, false},
        {"the game of a writer killed mid-game", -1, true, true},
        {"a game its writer finished", 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath("games.sqlite");
        ChildProcess writer({VELKARO_RECORDS_WRITER, path.toStdString(), "7", std::to_string(c.games)});
        ASSERT_EQ(writer.ReadLine(60s), "ready");
        writer.Send("go\n");
        if (c.games < 0) {
            for (std::string line = writer.ReadLine(60s); line != "booked 1"; line = writer.ReadLine(60s))
                ASSERT_FALSE(line.empty());
            if (c.kill) {
                EXPECT_EQ(writer.Kill(), -SIGKILL);
            }
        } else {
            EXPECT_EQ(writer.Wait(), 0);
        }

        RecordStore store(path);
        ASSERT_EQ(store.Open().access, RecordStore::Access::Writable);
        const std::vector<qint64> unfinished = store.Unfinished();
        ASSERT_EQ(unfinished.size(), c.games < 0 ? 1U : 0U) << "the writer's game is in the file";
        auto taken = TakeUnfinished(store);
        ASSERT_EQ(taken.has_value(), c.offered);
        if (c.games > 0) {
            EXPECT_TRUE(QDir(dir.path()).entryList({"*.lock"}, QDir::Files).isEmpty()) << "the end gave up the lock";
        }
        if (!taken) continue;
        EXPECT_EQ(taken->id, unfinished.front());
        EXPECT_GE(BookingsMade(taken->saved), 1);
        ASSERT_NE(taken->lock, nullptr);

        // Taken once, it is offered nowhere else, until it is given up.
        RecordStore second(path);
        ASSERT_EQ(second.Open(false).access, RecordStore::Access::Writable);
        EXPECT_FALSE(TakeUnfinished(second));
        taken->lock.reset();
        EXPECT_FALSE(QFile::exists(GameLockPath(path, taken->id)));
        auto again = TakeUnfinished(second);
        ASSERT_TRUE(again);
        EXPECT_EQ(again->id, taken->id);
    }
}

// A game left by a program that is gone is offered while this one plays a newer game.
TEST(RecordsFaults, AnOlderGameIsOfferedWhileANewerOneIsPlayed) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("games.sqlite");
    RecordStore store(path);
    ASSERT_EQ(store.Open().access, RecordStore::Access::Writable);
    RandomTable table(RuleSet::Swedish, 2, 5);
    std::optional<qint64> older;
    {
        Recorder left(store, [](const QString& message) { FAIL() << message.toStdString(); });
        table.recorder = &left;
        table.NewGame();
        while (BookingsMade(SavedGameOf(table.state)) < 3) table.Step();
        older = left.CurrentGame();
        ASSERT_TRUE(older);
        table.recorder = nullptr;
    }
    EXPECT_FALSE(QFile::exists(GameLockPath(path, *older))) << "a recorder that goes gives up its lock";
    Recorder playing(store, [](const QString& message) { FAIL() << message.toStdString(); });
    RandomTable newer(RuleSet::Swedish, 2, 6);
    newer.recorder = &playing;
    newer.NewGame();
    newer.Step();
    ASSERT_TRUE(playing.CurrentGame());
    ASSERT_NE(*playing.CurrentGame(), *older);

    RecordStore other(path);
    ASSERT_EQ(other.Open(false).access, RecordStore::Access::Writable);
    const auto taken = TakeUnfinished(other);
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->id, *older);
}

TEST(RecordsFaults, TwoWritersAtOnceAreBothRecordedWhole) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("games.sqlite");
    constexpr int kGames = 4;
    ChildProcess first({VELKARO_RECORDS_WRITER, path.toStdString(), "1", std::to_string(kGames)});
    ChildProcess second({VELKARO_RECORDS_WRITER, path.toStdString(), "2", std::to_string(kGames)});
    ASSERT_EQ(first.ReadLine(60s), "ready");
    ASSERT_EQ(second.ReadLine(60s), "ready");
    first.Send("go\n");
    second.Send("go\n");
    EXPECT_EQ(first.Wait(), 0);
    EXPECT_EQ(second.Wait(), 0);

    EXPECT_EQ(IntegrityOf(path), QStringLiteral("ok"));
    RecordStore store(path);
    ASSERT_EQ(store.Open().access, RecordStore::Access::Writable);
    QSqlQuery games(store.Database());
    ASSERT_TRUE(games.exec("SELECT id FROM games ORDER BY id"));
    int count = 0;
    while (games.next()) {
        ++count;
        const auto record = store.Load(games.value(0).toLongLong());
        ASSERT_TRUE(record);
        EXPECT_FALSE(record->finished.isEmpty());
        EXPECT_EQ(record->turns.size(), static_cast<std::size_t>(2 * CategoriesOnCard(RuleSet::Swedish)));
        const auto saved = SavedGameOfRecord(*record);
        ASSERT_TRUE(saved) << "game " << record->id << " is whole";
        // The totals written at the end agree with the bookings.
        GameState state = testing::FreshState(RuleSet::Swedish, 2);
        QuietDisplay display;
        testing::ScriptedRandom random;
        testing::FixedClock clock;
        Game game(state, display, random, clock);
        ASSERT_TRUE(game.Restore(*saved));
        for (const SeatRecord& seat : record->seats) EXPECT_EQ(seat.total, state.CardTotal[seat.seat]);
    }
    EXPECT_EQ(count, 2 * kGames);
    const QStringList aside = QDir(dir.path()).entryList({"*.broken-*"}, QDir::Files);
    EXPECT_TRUE(aside.isEmpty()) << "set aside: " << aside.join(' ').toStdString();
}

}  // namespace
}  // namespace velkaro
