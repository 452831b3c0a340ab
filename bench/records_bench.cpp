// The game records: the write of a throw and of a booking (median and worst), on a new file and on
// files of 10,000 and 100,000 finished games; on those, the time from the window's start to the
// note offering the unfinished game (warm, and with the file out of the page cache), and the time
// the statistics window takes to open. Figures are printed; nothing is asserted.
//
//   records_bench [GAMES...]    the finished games of each large file (default 10000 100000)
//   records_bench FILE.sqlite   the statistics over a copy of an existing records file

#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QVariant>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <thread>

#include "game/game.h"
#include "records/record_store.h"
#include "records/recorder.h"
#include "records/statistics.h"
#include "strategy/names.h"
#include "window/records_keeper.h"
#include "window/statistics_window.h"
#include "window/strategy_service.h"
#include "window/yatzy.h"

namespace {

using Clock = std::chrono::steady_clock;

// Throws from a fixed seed. Seed does nothing, so the game cannot replace the sequence, and both
// files are measured with the same throws.
class Dice final : public velkaro::RandomSource {
public:
    explicit Dice(unsigned seed) : engine_(seed) {}
    void Seed(std::uint32_t) override {}
    int Face() override { return std::uniform_int_distribution<int>(1, 6)(engine_); }

private:
    std::mt19937 engine_;
};

// A clock that stands still, so nothing the game takes from the time or date differs between runs.
class StillClock final : public velkaro::Clock {
public:
    std::int32_t MillisecondOfDayUtc() override { return 0; }
    std::string DateStamp() override { return "25-Dec-26"; }
};

struct Figures {
    std::vector<double> throws, bookings;  // milliseconds
};

// Needs at least one value, since it reads the middle and the last after sorting its own copy. The
// median is the element at size / 2: for five openings index 2, the third; for an even count the
// upper of the two middle ones.
void Print(const char* what, std::vector<double> ms, const char* unit = "writes") {
    std::sort(ms.begin(), ms.end());
    std::printf("  %-34s median %7.3f ms   worst %7.3f ms   (%zu %s)\n", what, ms[ms.size() / 2], ms.back(), ms.size(),
                unit);
}

// Plays `games` two-seat Swedish games at random, timing the recorder's write after each throw and
// each booking.
Figures PlayAndTime(velkaro::RecordStore& store, int games) {
    Figures figures;
    // As the window does: no checkpoint in a write, one after each game instead (untimed; the
    // window runs it on a worker thread).
    store.SetAutoCheckpoint(false);
    velkaro::Recorder recorder(store,
                               [](const QString& message) { std::fprintf(stderr, "%s\n", qPrintable(message)); });
    velkaro::GameState state;
    state.SoundOn = false;
    state.HintsOn = false;
    state.PlayerCount = 2;
    state.PlayerName[1] = "Anna";
    state.PlayerName[2] = "Bo";
    velkaro::QuietDisplay display;
    Dice dice(7);
    StillClock clock;
    velkaro::Game game(state, display, dice, clock);
    game.SetRules(velkaro::RuleSet::Swedish);
    std::mt19937 choose(11);
    // The recorder is told each move as a game session tells its observers.
    const auto timed = [&](std::vector<double>& into, const velkaro::Move& move, int player) {
        const auto start = Clock::now();
        recorder.MoveApplied(move, player, state);
        into.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    };
    for (int g = 0; g < games; ++g) {
        store.Checkpoint(false);
        game.NewGame();
        recorder.GameStarted(state);
        while (!state.GameOver) {
            const int player = state.CurrentPlayer;
            game.ThrowDice();
            timed(figures.throws, velkaro::Move::Throw(), player);
            if (state.ThrowsLeft[state.CurrentPlayer] > 0 && choose() % 2 == 0) continue;
            for (int c = 0;; ++c) {
                const auto category = static_cast<velkaro::Category>(c);
                if (velkaro::OnCard(state.ActiveRules, category) && state.CellFree(category, 1, state.CurrentPlayer)) {
                    game.BookCategory(category, 1);
                    timed(figures.bookings, velkaro::Move::Book(category, 1), player);
                    break;
                }
            }
        }
    }
    return figures;
}

// `games` finished two-seat games of Anna and Bo over the five rule sets, with every turn of
// their cards and one to three throws a turn, then one unfinished game: a file like one of years
// of play (about 6 KB a game). Written by SQL in one transaction, far faster than row by row.
bool Generate(velkaro::RecordStore& store, int games) {
    QSqlDatabase db = store.Database();
    QString rules = QStringLiteral("CASE n % 5"), turns = QStringLiteral("CASE rules");
    for (int r = 0; r < 5; ++r) {
        const auto set = static_cast<velkaro::RuleSet>(r);
        const std::string_view name = velkaro::strategy::RuleSetName(set);
        const QString quoted =
            QStringLiteral("'%1'").arg(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
        rules += QStringLiteral(" WHEN %1 THEN %2").arg(r).arg(quoted);
        turns += QStringLiteral(" WHEN %1 THEN %2")
                     .arg(quoted)
                     .arg(2 * velkaro::CategoriesOnCard(set) * velkaro::InfoOf(set).columns);
    }
    rules += QStringLiteral(" END");
    turns += QStringLiteral(" END");
    // A total of 150..299 for each seat of game n, the same wherever it is worked out.
    const auto total = [](const char* seat) {
        return QStringLiteral("(150 + (n * 7919 + %1 * 104729) % 150)").arg(QLatin1String(seat));
    };
    const QStringList statements{
        QStringLiteral("WITH RECURSIVE g(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM g WHERE n < %1) "
                       "INSERT INTO games (id, rules, started, finished, seats) "
                       "SELECT n, %2, strftime('%Y-%m-%dT%H:%M:%SZ', '2020-01-01 12:00:00', '+' || n || ' hours'), "
                       "strftime('%Y-%m-%dT%H:%M:%SZ', '2020-01-01 12:20:00', '+' || n || ' hours'), 2 FROM g")
            .arg(games)
            .arg(rules),
        QStringLiteral("WITH s(seat) AS (VALUES (1), (2)) "
                       "INSERT INTO seats (game, seat, name, kind, total, rank, bonus, yahtzees) "
                       "SELECT n, seat, CASE seat WHEN 1 THEN 'Anna' ELSE 'Bo' END, 'person', "
                       "CASE seat WHEN 1 THEN %1 ELSE %2 END, "
                       "CASE WHEN (CASE seat WHEN 1 THEN %1 ELSE %2 END) >= (CASE seat WHEN 1 THEN %2 ELSE %1 END) "
                       "THEN 1 ELSE 2 END, "
                       "CASE (n + seat) % 2 WHEN 0 THEN 50 ELSE 0 END, (n * seat) % 3 / 2 "
                       "FROM (SELECT id AS n FROM games), s ORDER BY n, seat")
            .arg(total("1"), total("2")),
        QStringLiteral("WITH RECURSIVE t(turn) AS (SELECT 1 UNION ALL SELECT turn + 1 FROM t WHERE turn < 78) "
                       "INSERT INTO turns (game, turn, seat, holds, category, col, points) "
                       "SELECT id, turn, (turn - 1) % 2 + 1, '', 'Chance', 1, 15 FROM games, t "
                       "WHERE turn <= %1 ORDER BY id, turn")
            .arg(turns),
        QStringLiteral("WITH k(throw) AS (VALUES (1), (2), (3)) "
                       "INSERT INTO throws (game, turn, throw, held, faces) "
                       "SELECT game, turn, throw, CASE throw WHEN 1 THEN '00000' ELSE '11000' END, '12345' "
                       "FROM turns, k WHERE throw <= (game + turn) % 3 + 1 ORDER BY game, turn, throw"),
        // The game left unfinished when the program was closed: one throw of its first turn.
        QStringLiteral(
            "INSERT INTO games (id, rules, started, seats) VALUES (%1, 'swedish', '2026-12-25T14:00:00Z', 2)")
            .arg(games + 1),
        QStringLiteral("INSERT INTO seats (game, seat, name, kind) VALUES (%1, 1, 'Anna', 'person'), "
                       "(%1, 2, 'Bo', 'person')")
            .arg(games + 1),
        QStringLiteral("INSERT INTO turns (game, turn, seat) VALUES (%1, 1, 1)").arg(games + 1),
        QStringLiteral("INSERT INTO throws (game, turn, throw, held, faces) VALUES (%1, 1, 1, '00000', '66512')")
            .arg(games + 1),
    };
    if (!db.transaction()) return false;
    for (const QString& sql : statements) {
        QSqlQuery query(db);
        if (!query.exec(sql)) {
            std::fprintf(stderr, "%s\n%s\n", qPrintable(sql), qPrintable(query.lastError().text()));
            db.rollback();
            return false;
        }
    }
    return db.commit();
}

// Drops the file's pages from the page cache, as after a reboot: the first read comes from the disk.
void Evict(const QString& path) {
    for (const QString& file : {path, path + QStringLiteral("-wal")}) {
        const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY);
        if (fd < 0) continue;
        ::fdatasync(fd);
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        ::close(fd);
    }
}

// From the window's show to the note offering the unfinished game, in milliseconds; negative when
// no note came within a minute.
double NoteDelay(const QString& folder, const QString& records) {
    QElapsedTimer timer;
    timer.start();
    velkaro::TForm1 window(nullptr, folder + QStringLiteral("/Velkaro.ini"), records);
    window.show();
    while (window.Records().Note() == nullptr) {
        if (timer.elapsed() > 60'000) return -1;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return timer.nsecsElapsed() / 1e6;
}

// The program's side of the statistics window, over one engine.
class Host final : public velkaro::StatisticsHost {
public:
    explicit Host(const QString& cache) : strategy(cache) {}
    bool TableReady(velkaro::RuleSet rules) override { return strategy.TableReady(rules); }
    void RequestTable(velkaro::RuleSet rules) override { strategy.Request(rules); }
    const velkaro::strategy::Engine& Engine() override { return strategy.Engine(); }
    void FillSkill(velkaro::RuleSet) override {}
    void ReviewGame(qint64) override {}
    velkaro::StrategyService strategy;
};

// The statistics' queries and the statistics window over `store`, from the menu's click to the
// window's first frame; `what` names the file in the figures.
void TimeStatistics(velkaro::RecordStore& store, const QString& what, const QString& cache) {
    const auto label = [&what](const char* figure) {
        return QStringLiteral("%1, %2 games").arg(QLatin1String(figure), what);
    };
    std::vector<double> figures, games;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer timer;
        timer.start();
        const auto people = velkaro::StatisticsOf(store.Database());
        figures.push_back(timer.nsecsElapsed() / 1e6);
        timer.restart();
        if (!people.empty()) velkaro::GamesOf(store.Database(), people.front().name, people.front().rules);
        games.push_back(timer.nsecsElapsed() / 1e6);
    }
    Print(qPrintable(label("statistics figures")), figures, "queries");
    Print(qPrintable(label("games of a person")), games, "queries");

    Host host(cache);
    std::vector<double> opens;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer timer;
        timer.start();
        auto* window = new velkaro::TStatistics(store, host);
        window->show();
        QApplication::processEvents();
        window->repaint();
        opens.push_back(timer.nsecsElapsed() / 1e6);
        delete window;
    }
    Print(qPrintable(label("statistics window")), opens, "openings");
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dir;
    if (!dir.isValid()) return 1;
    // The window's settings, caches and data in the temporary folder, never the user's.
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        qputenv(variable, QFile::encodeName(dir.path()));
    QApplication app(argc, argv);
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        if (argument.endsWith(QStringLiteral(".sqlite"))) {
            // An existing file: its statistics only, on a copy so that nothing of it changes.
            const QString copy = dir.filePath(QStringLiteral("copy.sqlite"));
            if (!QFile::copy(argument, copy)) return 1;
            velkaro::RecordStore store(copy);
            if (store.Open(false).access != velkaro::RecordStore::Access::Writable) return 1;
            std::printf("Statistics of %s\n", qPrintable(argument));
            TimeStatistics(store, QStringLiteral("the file's"), dir.filePath("cache"));
            return 0;
        }
        sizes.push_back(argument.toInt());
    }
    if (sizes.empty()) sizes = {10000, 100000};

    std::printf("Game records (a throw's and a booking's write, each one transaction)\n");
    {
        velkaro::RecordStore store(dir.filePath("new.sqlite"));
        QElapsedTimer opening;
        opening.start();
        if (store.Open().access != velkaro::RecordStore::Access::Writable) return 1;
        std::printf("  %-34s %7.3f ms\n", "opening a new file", opening.nsecsElapsed() / 1e6);
        const Figures f = PlayAndTime(store, 20);
        Print("throw, new file", f.throws);
        Print("booking, new file", f.bookings);
    }
    for (const int large : sizes) {
        const QString path = dir.filePath(QStringLiteral("large-%1.sqlite").arg(large));
        const auto label = [large](const char* what) {
            return QStringLiteral("%1, %2 games").arg(QLatin1String(what)).arg(large);
        };
        {
            velkaro::RecordStore store(path);
            if (store.Open().access != velkaro::RecordStore::Access::Writable) return 1;
            QElapsedTimer generating;
            generating.start();
            if (!Generate(store, large)) return 1;
            std::printf("  %-34s %7.0f ms   (%.0f MB)\n", qPrintable(label("generating")),
                        generating.nsecsElapsed() / 1e6, QFileInfo(path).size() / 1e6);
        }
        {
            // The program checks the file on a worker thread.
            velkaro::RecordStore checked(path);
            QElapsedTimer checking;
            checking.start();
            if (checked.Open(true).access != velkaro::RecordStore::Access::Writable) return 1;
            checked.Checkpoint(true);
            std::printf("  %-34s %7.3f ms\n", qPrintable(label("checking (worker)")), checking.nsecsElapsed() / 1e6);
        }
        {
            // The window stops the check when it closes: how long closing waits for it.
            velkaro::RecordStore::CheckStop stop;
            std::optional<bool> damaged = false;
            std::thread check([&] {
                velkaro::RecordStore checked(path);
                if (checked.Open(false).access == velkaro::RecordStore::Access::Writable)
                    damaged = checked.Damaged(stop);
            });
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            QElapsedTimer stopping;
            stopping.start();
            stop.Stop();
            check.join();
            std::printf("  %-34s %7.3f ms   (%s)\n", qPrintable(label("stopping the check")),
                        stopping.nsecsElapsed() / 1e6, damaged ? "not stopped" : "stopped");
        }
        std::printf("  %-34s %7.0f ms\n", qPrintable(label("resume note, warm")), NoteDelay(dir.path(), path));
        Evict(path);
        std::printf("  %-34s %7.0f ms\n", qPrintable(label("resume note, cold")), NoteDelay(dir.path(), path));
        velkaro::RecordStore store(path);
        QElapsedTimer opening;
        opening.start();
        if (store.Open(false).access != velkaro::RecordStore::Access::Writable) return 1;
        std::printf("  %-34s %7.3f ms\n", qPrintable(label("opening (window)")), opening.nsecsElapsed() / 1e6);
        const Figures f = PlayAndTime(store, 20);
        Print(qPrintable(label("throw")), f.throws);
        Print(qPrintable(label("booking")), f.bookings);

        TimeStatistics(store, QString::number(large), dir.filePath("cache"));
    }
    return 0;
}
