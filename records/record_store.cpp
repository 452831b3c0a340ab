/*
 * Keeps games in an SQLite file and reads them back as records that can be turned into a playable
 * SavedGame. Open has OpenOnce connect, inspect the file, rename a damaged or foreign one aside,
 * then configure and migrate it; the outcome stays in access_, which decides whether the later
 * calls read, write or refuse. Writes go through Transaction, so each is committed whole or rolled
 * back, with the reason kept in lastError_. Load rebuilds a GameRecord from the four tables, and
 * SavedGameOfRecord replays its turns into a state. A CheckStop lets another thread end a long
 * Damaged check.
 */
#include "records/record_store.h"

#include <dlfcn.h>

#include <QAtomicInteger>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QThread>
#include <QVariant>
#include <map>
#include <mutex>
#include <set>
#include <utility>

#include "strategy/names.h"

namespace velkaro {
namespace {

// Each version's statements, applied in order from the file's version up; the file is at
// version i + 1 once kMigrations[i] has run.
const std::vector<std::vector<const char*>>& Migrations() {
    // Migrate indexes this list by the file's version while that is below kSchemaVersion, so it
    // needs at least kSchemaVersion entries. SchemaOfVersion runs the same statements to learn
    // what a file of a version must contain: a table or column added to an existing entry would
    // make files already at that version fail HasTables. A change of schema therefore belongs in a
    // new entry, with kSchemaVersion raised.
    static const std::vector<std::vector<const char*>> migrations{
        {
            "CREATE TABLE games ("
            " id INTEGER PRIMARY KEY,"
            " rules TEXT NOT NULL,"
            " started TEXT NOT NULL,"
            " finished TEXT,"
            " seats INTEGER NOT NULL CHECK (seats BETWEEN 1 AND 6))",
            "CREATE TABLE seats ("
            " game INTEGER NOT NULL REFERENCES games(id) ON DELETE CASCADE,"
            " seat INTEGER NOT NULL CHECK (seat BETWEEN 1 AND 6),"
            " name TEXT NOT NULL,"
            " kind TEXT NOT NULL,"
            " total INTEGER, rank INTEGER, bonus INTEGER, yahtzees INTEGER, given_away REAL,"
            " PRIMARY KEY (game, seat))",
            "CREATE TABLE turns ("
            " game INTEGER NOT NULL REFERENCES games(id) ON DELETE CASCADE,"
            " turn INTEGER NOT NULL,"
            " seat INTEGER NOT NULL,"
            " holds TEXT NOT NULL DEFAULT '',"
            " category TEXT, col INTEGER, points INTEGER,"
            " PRIMARY KEY (game, turn))",
            "CREATE TABLE throws ("
            " game INTEGER NOT NULL,"
            " turn INTEGER NOT NULL,"
            " throw INTEGER NOT NULL CHECK (throw BETWEEN 1 AND 3),"
            " held TEXT NOT NULL,"
            " faces TEXT NOT NULL,"
            " PRIMARY KEY (game, turn, throw),"
            " FOREIGN KEY (game, turn) REFERENCES turns(game, turn) ON DELETE CASCADE)",
            "CREATE INDEX seats_by_name ON seats(name, game)",
            "CREATE INDEX games_unfinished ON games(finished, id)",
        },
    };
    return migrations;
}

// The position is the numeric value of SeatKind, and the word is what stands in seats.kind.
// Reordering either side, or changing a word, alters or breaks the reading of records already
// written. KindName indexes without a check, so a new enum value needs its word here.
constexpr std::array<const char*, 5> kSeatKindNames{"person", "easy", "good", "expert", "master"};

QString KindName(SeatKind kind) { return QString::fromLatin1(kSeatKindNames[static_cast<std::size_t>(kind)]); }

// The match is exact, case included. An unknown word gives nullopt, on which Load gives up the
// whole record instead of guessing a kind.
std::optional<SeatKind> KindNamed(const QString& name) {
    for (std::size_t k = 0; k < kSeatKindNames.size(); ++k)
        if (name == QLatin1String(kSeatKindNames[k])) return static_cast<SeatKind>(k);
    return std::nullopt;
}

// The length comes from the view, so the characters need no terminating zero.
QString Text(std::string_view view) { return QString::fromUtf8(view.data(), static_cast<qsizetype>(view.size())); }

// Held dice as "01100", die 1 first, one digit per die in play.
QString HeldText(const std::array<bool, kMaxDice>& held, int dice) {
    QString text;
    for (int i = 0; i < dice; ++i) text += held[static_cast<std::size_t>(i)] ? QLatin1Char('1') : QLatin1Char('0');
    return text;
}

// The reverse of HeldText. Any character other than '1' reads as not held, dice beyond the end of
// the text stay not held, and characters past kMaxDice are ignored; the empty default of
// turns.holds therefore means that nothing is held.
std::array<bool, kMaxDice> HeldOf(const QString& text) {
    std::array<bool, kMaxDice> held{};
    for (qsizetype i = 0; i < text.size() && i < kMaxDice; ++i) held[static_cast<std::size_t>(i)] = text[i] == '1';
    return held;
}

// One digit per die, so faces 4, 2, 6 with `dice` 3 become "426". A face must lie in 0..9 to fit
// its one character, and SetHolds later takes the length of this text as the number of dice in
// play.
QString FacesText(const std::array<int, kMaxDice>& faces, int dice) {
    QString text;
    for (int i = 0; i < dice; ++i) text += QChar('0' + faces[static_cast<std::size_t>(i)]);
    return text;
}

// The reverse of FacesText: '4' minus '0' gives 4. A character that is no digit becomes -1, which
// keeps it apart from 0, the value of a die that the text does not mention.
std::array<int, kMaxDice> FacesOf(const QString& text) {
    std::array<int, kMaxDice> faces{};
    for (qsizetype i = 0; i < text.size() && i < kMaxDice; ++i) {
        const int face = text[i].unicode() - '0';
        faces[static_cast<std::size_t>(i)] = face >= 0 && face <= 9 ? face : -1;
    }
    return faces;
}

// An invalid QVariant is bound as SQL NULL, so a missing value stays distinct from a stored 0;
// optionalInt in Load turns it back.
QVariant Optional(const std::optional<int>& value) { return value ? QVariant(*value) : QVariant(); }

// The tables of a records file and each one's columns.
using Schema = std::map<QString, std::set<QString>>;

// The schema of `db`; empty when it could not be read, with the error in `error`.
std::optional<Schema> SchemaOf(const QSqlDatabase& db, QSqlError& error) {
    Schema schema;
    QSqlQuery tables(db);
    tables.setForwardOnly(true);
    if (!tables.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"))) {
        error = tables.lastError();
        return std::nullopt;
    }
    while (tables.next()) schema[tables.value(0).toString()];
    tables.finish();
    for (auto& [table, columns] : schema) {
        QSqlQuery info(db);
        info.setForwardOnly(true);
        info.prepare(QStringLiteral("SELECT name FROM pragma_table_info(?)"));
        info.addBindValue(table);
        if (!info.exec()) {
            error = info.lastError();
            return std::nullopt;
        }
        while (info.next()) columns.insert(info.value(0).toString());
    }
    return schema;
}

// The schema a file of `version` (1..kSchemaVersion) has: the migrations up to it, applied to an
// empty database in memory once.
const Schema& SchemaOfVersion(int version) {
    // The mutex guards the map and also the fixed connection name used below, which two threads
    // must not register at once. References into a std::map stay valid when other entries are
    // added, so the returned one may be used after the lock is released.
    static std::mutex mutex;
    static std::map<int, Schema> known;
    const std::lock_guard<std::mutex> hold(mutex);
    if (const auto found = known.find(version); found != known.end()) return found->second;
    Schema& schema = known[version];
    const QString name = QStringLiteral("velkaro-records-schema-%1").arg(version);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(QStringLiteral(":memory:"));
        if (db.open()) {
            // Version 2, for example, would run entries 0 and 1; the second condition keeps a
            // version beyond the list from reading past its end.
            for (std::size_t v = 0; v < static_cast<std::size_t>(version) && v < Migrations().size(); ++v)
                for (const char* statement : Migrations()[v]) QSqlQuery(db).exec(QString::fromLatin1(statement));
            QSqlError error;
            schema = SchemaOf(db, error).value_or(Schema{});
        }
        db.close();
    }
    // Qt wants no QSqlDatabase copy or query alive when a connection is removed, which is why `db`
    // lives in the block above.
    QSqlDatabase::removeDatabase(name);
    return schema;
}

// Whether `found` has every table of `expected` with every column of it; a table or a column
// more is no matter.
bool HasTables(const Schema& found, const Schema& expected) {
    // An empty expectation would otherwise be met by any file. SchemaOfVersion yields one when its
    // database in memory cannot be opened or read.
    if (expected.empty()) return false;
    for (const auto& [table, columns] : expected) {
        const auto it = found.find(table);
        if (it == found.end()) return false;
        for (const QString& column : columns)
            if (it->second.count(column) == 0) return false;
    }
    return true;
}

// SQLite's result codes for a file that is no database, or a damaged one.
bool DamagedFile(const QSqlError& error) {
    // The codes are compared as text because Qt hands them out as strings. Other errors, such as a
    // locked file or refused access, say nothing about the content: Inspect reports those as
    // unreadable, and the file stays where it is.
    const QString code = error.nativeErrorCode();
    return code == QLatin1String("26") || code == QLatin1String("11");
}

// The end of a game: its time, and each seat's total, rank, bonus and Yahtzee count.
template <typename Run>
void WriteEnd(Run& run, qint64 game, const QString& finished, const std::vector<SeatRecord>& results) {
    // `run` is the callable that Transaction hands to its body; it ignores further statements
    // after a failure, so no result is looked at here. The rows must exist from BeginGame, since
    // an UPDATE that matches none is no error. given_away is left alone: SetGivenAway writes it
    // separately.
    run(QStringLiteral("UPDATE games SET finished = ? WHERE id = ?"), {finished, game});
    for (const SeatRecord& seat : results)
        run(QStringLiteral("UPDATE seats SET total = ?, rank = ?, bonus = ?, yahtzees = ? WHERE game = ? AND seat = ?"),
            {Optional(seat.total), Optional(seat.rank), Optional(seat.bonus), Optional(seat.yahtzees), game,
             seat.seat});
}

}  // namespace

// ISO text in UTC has fixed-width fields from the year down to the second, so such times sort as
// plain text in time order.
QString UtcNow() { return QDateTime::currentDateTimeUtc().toString(Qt::ISODate); }

// Qt keeps connections in one register for the whole program, and adding a name again replaces the
// connection that had it. The counter gives each store its own name, "velkaro-records-0", then
// "velkaro-records-1", and is atomic so that stores may be made in several threads. The file is
// not touched until Open.
RecordStore::RecordStore(QString path) : path_(std::move(path)) {
    static QAtomicInteger<int> counter;
    connection_ = QStringLiteral("velkaro-records-%1").arg(counter.fetchAndAddRelaxed(1));
}

RecordStore::~RecordStore() { CloseConnection(); }

QString RecordStore::DefaultPath() {
    // The program's data folder by its lower-case name, whatever the application's display name.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/velkaro/games.sqlite");
}

// With `false`, Qt only looks the connection up; by default it would try to open a closed one as a
// side effect.
QSqlDatabase RecordStore::Database() const { return QSqlDatabase::database(connection_, false); }

// addDatabase registers the name even when open() then fails, so a failed call still needs
// CloseConnection, which OpenOnce runs on its way out. Without the read-only option SQLite creates
// a missing file. The timeout is in milliseconds.
bool RecordStore::OpenConnection(bool readOnly) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
    db.setDatabaseName(path_);
    db.setConnectOptions(readOnly ? QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000;QSQLITE_OPEN_READONLY")
                                  : QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open()) return Fail(db.lastError());
    return true;
}

// Does nothing when no connection is registered, so it may be called from any state, the
// destructor included. The inner block ends the life of `db` before the connection is removed, as
// Qt requires.
void RecordStore::CloseConnection() {
    if (!QSqlDatabase::contains(connection_)) return;
    {
        QSqlDatabase db = QSqlDatabase::database(connection_, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(connection_);
}

// Returns false in every case, so a caller can record the reason and leave with one `return
// Fail(...)`. This overload leaves busy_ as it was.
bool RecordStore::Fail(const QString& what) {
    lastError_ = what;
    return false;
}

// Codes 5 and 6 are SQLite's answers for a busy or locked database. Open reads busy_ to tell a
// failure worth repeating from a lasting one.
bool RecordStore::Fail(const QSqlError& error) {
    busy_ = error.nativeErrorCode() == QLatin1String("5") || error.nativeErrorCode() == QLatin1String("6");
    return Fail(error.text());
}

// Repeats OpenOnce while it fails on a busy file, up to 50 attempts with 100 ms between them: at
// most 49 pauses, or 4.9 s, on top of the waiting inside SQLite. Any other result, good or bad, is
// returned at once.
RecordStore::Opening RecordStore::Open(bool check) {
    // Another program that creates or migrates the file at this moment holds it for a few
    // milliseconds in ways that SQLite's busy timeout does not wait for.
    // Two programs starting at once open one after the other, so that neither takes the file that
    // the other is creating for a damaged one.
    QLockFile lock(path_ + QStringLiteral(".lock"));
    // Age alone never makes the lock stale, so a slow migration in another running program does
    // not lose it.
    lock.setStaleLockTime(0);
    const bool locked = QDir().mkpath(QFileInfo(path_).absolutePath()) && lock.tryLock(10'000);
    for (int attempt = 1;; ++attempt) {
        // Must be cleared for each attempt: a failure recorded as plain text does not touch busy_,
        // and a value left from the attempt before would cause needless repeats.
        busy_ = false;
        Opening opening = OpenOnce(check);
        (void)locked;  // without the lock (a read-only folder), opening goes on all the same
        if (opening.access != Access::Closed || !busy_ || attempt == 50) return opening;
        QThread::msleep(100);
    }
}

// One complete attempt at opening. Each `break` leads to the common end, which closes the
// connection and reports lastError_; success, a later program's file and a failed rename return
// from inside the loop.
RecordStore::Opening RecordStore::OpenOnce(bool check) {
    Opening opening;
    const QFileInfo file(path_);
    if (!QDir().mkpath(file.absolutePath())) {
        opening.error = QStringLiteral("cannot create the folder %1").arg(file.absolutePath());
        lastError_ = opening.error;
        return opening;
    }
    // The second pass exists for the case where the first renamed the file aside: OpenConnection
    // then creates an empty one in its place.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!OpenConnection(false)) break;
        const Inspection found = Inspect(check);
        if (!found.readable) break;
        const bool damaged = found.damaged || std::exchange(setAside_, false);
        if (damaged && attempt == 0) {
            // The connection has to go before the rename, or SQLite would keep working on the
            // renamed file through its open handle.
            CloseConnection();
            const QString stamp = path_ + QStringLiteral(".broken-") +
                                  QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
            QString aside = stamp;
            // Two files set aside within the same second would get the same name; the later one
            // gets "-2", the next "-3".
            for (int n = 2; QFile::exists(aside); ++n) aside = stamp + QStringLiteral("-%1").arg(n);
            if (!QFile::rename(path_, aside)) {
                opening.error = QStringLiteral("cannot rename %1 aside").arg(path_);
                lastError_ = opening.error;
                return opening;
            }
            // What SQLite kept beside the damaged file belongs to it.
            for (const char* suffix : {"-wal", "-shm", "-journal"}) {
                // Left under the old name, a log would lie beside the new file of the next pass.
                // With the same suffix on the new name, SQLite still finds it next to the file it
                // belongs to.
                const QString side = path_ + QLatin1String(suffix);
                if (QFile::exists(side)) QFile::rename(side, aside + QLatin1String(suffix));
            }
            opening.setAside = aside;
            continue;
        }
        if (damaged) {
            Fail(QStringLiteral("the new file is damaged too"));
            break;
        }
        if (found.version > kSchemaVersion) {
            // A later program's file: read for the statistics, never written.
            CloseConnection();
            // Configure and Migrate are passed over here because both may write. The file is
            // protected twice: SQLite opens it read-only, and Transaction refuses anything but
            // Access::Writable.
            opening.newerSchema = true;
            if (OpenConnection(true)) {
                access_ = Access::ReadOnly;
                opening.access = access_;
            }
            return opening;
        }
        if (!Configure() || !Migrate()) break;
        // The folder counts as well, since SQLite creates its log files beside the database.
        const bool writable = QFileInfo(path_).isWritable() && QFileInfo(file.absolutePath()).isWritable();
        access_ = writable ? Access::Writable : Access::ReadOnly;
        opening.access = access_;
        // The error is filled in although the file is open for reading, so callers must go by
        // `access`, not by whether `error` is empty.
        if (!writable) opening.error = QStringLiteral("the file is read-only");
        return opening;
    }
    // Reached by `break` only. The connection may be open, or registered but never opened; either
    // way it is removed, so that the next attempt can register the name afresh.
    CloseConnection();
    access_ = Access::Closed;
    opening.access = access_;
    opening.error = lastError_;
    return opening;
}

// Gives up the connection first, because Open registers it anew under the same name. The content
// check is left out, as this file is to be replaced whatever it would say.
RecordStore::Opening RecordStore::SetAside() {
    CloseConnection();
    access_ = Access::Closed;
    setAside_ = true;
    return Open(false);
}

namespace {

// sqlite3_interrupt, SQLite's own function, reached through the library the driver has loaded:
// it stops the statement under way on a connection, from any thread, within a page or so.
using InterruptFunction = void (*)(void*);
InterruptFunction Interrupt() {
    static const InterruptFunction interrupt = []() -> InterruptFunction {
        // RTLD_NOLOAD finds the library only if it is already in the process, so the function
        // belongs to the SQLite copy that is in use and no second copy is loaded. Null, when
        // SQLite is present under another name or built into the driver, is remembered like any
        // other result.
        void* library = dlopen("libsqlite3.so.0", RTLD_NOW | RTLD_NOLOAD);
        if (library == nullptr) return nullptr;
        return reinterpret_cast<InterruptFunction>(dlsym(library, "sqlite3_interrupt"));
    }();
    return interrupt;
}

}  // namespace

// Holds the mutex during the interrupt. Damaged withdraws the pointer under the same mutex, so the
// connection cannot be taken away between the test and the call.
void RecordStore::CheckStop::Stop() {
    const std::lock_guard<std::mutex> hold(mutex_);
    stopped_ = true;
    // The pointer is tested first, so Interrupt() does its single lookup only once a connection
    // exists and the driver is loaded. Without the function, the flag alone is set and the check
    // runs to its end, its answer then dropped.
    if (connection_ != nullptr && Interrupt() != nullptr) Interrupt()(connection_);
}

bool RecordStore::CheckStop::Stopped() {
    const std::lock_guard<std::mutex> hold(mutex_);
    return stopped_;
}

// An empty result means that there is no answer: the store is closed, the check was stopped, or
// the query failed for a reason other than damage. Only true and false speak about the file.
std::optional<bool> RecordStore::Damaged(CheckStop& stop) {
    if (access_ == Access::Closed) return std::nullopt;
    QSqlDatabase db = Database();
    const QVariant handle = db.driver()->handle();
    {
        // The flag is read and the connection published under one lock. A Stop that came earlier
        // is seen here, and one that comes later finds the pointer to interrupt; none can fall
        // between the two.
        const std::lock_guard<std::mutex> hold(stop.mutex_);
        if (stop.stopped_) return std::nullopt;
        // The driver's handle is a QVariant that holds the pointer itself, so constData() points
        // to a pointer and is dereferenced once. The type name is compared first because the cast
        // is not checked.
        stop.connection_ = handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0
                               ? *static_cast<void* const*>(handle.constData())
                               : nullptr;
    }
    std::optional<bool> damaged;
    {
        // For a sound file quick_check returns the single row "ok", otherwise a row for each
        // problem, so the first row decides. The block ends the query before the connection is
        // withdrawn from `stop`.
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (query.exec(QStringLiteral("PRAGMA quick_check")) && query.next())
            damaged = query.value(0).toString() != QLatin1String("ok");
        else if (DamagedFile(query.lastError()))
            damaged = true;
    }
    {
        // The connection outlives the check, but no Stop reaches it after this.
        const std::lock_guard<std::mutex> hold(stop.mutex_);
        stop.connection_ = nullptr;
        // A stop that arrived during the check makes its outcome meaningless, as an interrupted
        // query fails like any other.
        if (stop.stopped_) return std::nullopt;
    }
    return damaged;
}

// Three outcomes matter to OpenOnce. Not readable means that the reason is in lastError_ and the
// file is left in place; readable and damaged means that it is to be set aside; otherwise
// `version` tells whether to migrate it or only read it.
RecordStore::Inspection RecordStore::Inspect(bool check) {
    Inspection found;
    QSqlQuery version(Database());
    // SQLite opens a file without looking into it, so this first read is where a file that is no
    // database shows itself.
    if (!version.exec(QStringLiteral("PRAGMA user_version")) || !version.next()) {
        found.damaged = DamagedFile(version.lastError());
        // A damaged file counts as readable so that OpenOnce goes on to set it aside instead of
        // stopping with an error.
        found.readable = found.damaged;
        if (!found.readable) Fail(version.lastError());
        return found;
    }
    found.readable = true;
    found.version = version.value(0).toInt();
    version.finish();
    QSqlQuery query(Database());
    if (found.version == 0) {
        // A file of version 0 is ours only while it is empty: anything in it is another program's.
        found.damaged = !query.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) || !query.next() ||
                        query.value(0).toInt() != 0;
        return found;
    }
    query.finish();
    // Another program's file may have any version: the game's own file has the tables of its version.
    QSqlError error;
    const auto schema = SchemaOf(Database(), error);
    if (!schema) {
        found.damaged = DamagedFile(error);
        found.readable = found.damaged;
        if (!found.readable) Fail(error);
        return found;
    }
    if (found.version > kSchemaVersion) {
        // A later program's tables are unknown here; its `games` keeps what this program reads of it.
        const Schema& current = SchemaOfVersion(kSchemaVersion);
        const auto games = current.find(QStringLiteral("games"));
        // Schema{*games} is a schema of that one table, so only `games` and the columns known here
        // are required; added columns and changes to the other tables do not matter.
        found.damaged = games == current.end() || !HasTables(*schema, Schema{*games});
        return found;
    }
    found.damaged = !HasTables(*schema, SchemaOfVersion(found.version));
    // The comparison of tables is cheap and comes first. quick_check reads through the whole file,
    // so it runs only on request and only when the tables are right.
    if (!found.damaged && check) {
        found.damaged = !query.exec(QStringLiteral("PRAGMA quick_check")) || !query.next() ||
                        query.value(0).toString() != QLatin1String("ok");
    }
    return found;
}

// Runs on each opening for writing: WAL is remembered by the file, but the other two settings
// belong to the connection and start at their defaults every time. It comes before Migrate because
// SQLite ignores a change of foreign_keys inside a transaction.
bool RecordStore::Configure() {
    QSqlQuery query(Database());
    // WAL lets a second program read and write while this one writes; NORMAL synchronisation
    // keeps every committed transaction across a crash of the program.
    if (!query.exec(QStringLiteral("PRAGMA journal_mode=WAL"))) return Fail(query.lastError());
    if (!query.exec(QStringLiteral("PRAGMA synchronous=NORMAL"))) return Fail(query.lastError());
    if (!query.exec(QStringLiteral("PRAGMA foreign_keys=ON"))) return Fail(query.lastError());
    return true;
}

// Brings the file up to kSchemaVersion one version at a time, each in its own transaction, so a
// failure leaves it at the last version completed. The first reading of the version takes no write
// lock, which spares a file that is already current.
bool RecordStore::Migrate() {
    QSqlDatabase db = Database();
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next()) return Fail(query.lastError());
    int version = query.value(0).toInt();
    query.finish();
    const auto& migrations = Migrations();
    static_assert(kSchemaVersion >= 1);
    while (version < kSchemaVersion) {
        // BEGIN IMMEDIATE: two programs starting at once migrate one after the other.
        if (!query.exec(QStringLiteral("BEGIN IMMEDIATE"))) return Fail(query.lastError());
        // The version is read again under the write lock, since another program may have migrated
        // the file while this one waited for BEGIN.
        QSqlQuery again(db);
        if (!again.exec(QStringLiteral("PRAGMA user_version")) || !again.next()) {
            db.rollback();
            return Fail(again.lastError().text());
        }
        version = again.value(0).toInt();
        again.finish();
        if (version >= kSchemaVersion) {
            query.exec(QStringLiteral("COMMIT"));
            break;
        }
        // At version 0 this runs entry 0, after which the file is marked as version 1.
        for (const char* statement : migrations[static_cast<std::size_t>(version)]) {
            QSqlQuery step(db);
            if (!step.exec(QString::fromLatin1(statement))) {
                const QString error = step.lastError().text();
                QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
                return Fail(error);
            }
        }
        // PRAGMA takes no bound values; the version is this program's own number.
        QSqlQuery mark(db);
        // user_version is part of the transaction, so the tables and the number that vouches for
        // them arrive together or not at all.
        if (!mark.exec(QStringLiteral("PRAGMA user_version=%1").arg(version + 1)) ||
            !QSqlQuery(db).exec(QStringLiteral("COMMIT"))) {
            const QString error = mark.lastError().text();
            QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
            return Fail(error);
        }
        ++version;
    }
    return true;
}

// Runs `body` between BEGIN and COMMIT, handing it `run` for its statements, and rolls everything
// back if one of them failed. SQLite does not nest transactions, so a body must not call another
// writing method of the same store. Queries that a body makes without `run` are not watched: their
// failure does not stop the commit.
template <typename Body>
bool RecordStore::Transaction(Body body) {
    if (access_ != Access::Writable) return Fail(QStringLiteral("the records are not open for writing"));
    QSqlDatabase db = Database();
    // IMMEDIATE takes the write lock at once, waiting for another program's write under the busy
    // timeout; a transaction that read first and then wrote would fail at once instead.
    {
        QSqlQuery begin(db);
        if (!begin.exec(QStringLiteral("BEGIN IMMEDIATE"))) return Fail(begin.lastError().text());
    }
    QString error;
    const auto run = [&db, &error](const QString& sql, const QVariantList& values) {
        // The first error is kept and later statements are skipped. Bodies can thus issue their
        // statements in a row without testing each, and the message reported is that of the real
        // cause.
        if (!error.isEmpty()) return false;
        QSqlQuery query(db);
        if (!query.prepare(sql)) {
            error = query.lastError().text();
            return false;
        }
        for (const QVariant& value : values) query.addBindValue(value);
        if (!query.exec()) {
            error = query.lastError().text();
            return false;
        }
        return true;
    };
    body(run);
    if (error.isEmpty()) {
        QSqlQuery commit(db);
        if (commit.exec(QStringLiteral("COMMIT"))) return true;
        error = commit.lastError().text();
    }
    // Also reached when COMMIT itself failed, which can leave the transaction open; the next BEGIN
    // would then fail.
    QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
    return Fail(error);
}

// Writes the game and its seats in one transaction and returns the new id. `beforeCommit` runs
// while the row is still invisible to other programs, so a lock taken there, as with TakeGameLock,
// is in place before their Unfinished can list the game. It can run even when the transaction then
// fails, so only the returned id proves that the game was written.
std::optional<qint64> RecordStore::BeginGame(const SavedGame& game, const QString& started,
                                             const std::function<void(qint64)>& beforeCommit) {
    qint64 id = 0;
    const bool written = Transaction([&](auto run) {
        if (!run(QStringLiteral("INSERT INTO games (rules, started, seats) VALUES (?, ?, ?)"),
                 {Text(strategy::RuleSetName(game.rules)), started, game.playerCount}))
            return;
        // Must come before the seats are inserted, because each insert changes
        // last_insert_rowid(). The value belongs to this connection, so another program's inserts
        // do not disturb it. If it cannot be read, id stays 0 and the seats fail their foreign
        // key, which rolls the game back too.
        QSqlQuery last(Database());
        if (last.exec(QStringLiteral("SELECT last_insert_rowid()")) && last.next()) id = last.value(0).toLongLong();
        last.finish();
        for (int seat = 1; seat <= game.playerCount; ++seat) {
            const auto k = static_cast<std::size_t>(seat - 1);
            run(QStringLiteral("INSERT INTO seats (game, seat, name, kind) VALUES (?, ?, ?, ?)"),
                {id, seat, QString::fromStdString(game.names[k]), KindName(game.seats[k])});
        }
        if (id != 0 && beforeCommit) beforeCommit(id);
    });
    if (!written || id == 0) return std::nullopt;
    return id;
}

// Records one throw and creates the turn with its first throw. The number of dice is not passed
// in: faces that are not 0 are counted, so 3, 5, 1 followed by zeros makes three dice and texts of
// three digits.
bool RecordStore::AddThrow(qint64 game, int turn, int seat, const ThrowRecord& thrown) {
    return Transaction([&](auto run) {
        int dice = 0;
        for (int face : thrown.faces) dice += face != 0 ? 1 : 0;
        // Later throws of the turn find the row present and leave it as it is. It has to come
        // before the throw, whose foreign key refers to it. The throw itself is a plain INSERT, so
        // the same number twice in a turn fails and undoes the whole call.
        run(QStringLiteral("INSERT OR IGNORE INTO turns (game, turn, seat) VALUES (?, ?, ?)"), {game, turn, seat});
        run(QStringLiteral("INSERT INTO throws (game, turn, throw, held, faces) VALUES (?, ?, ?, ?, ?)"),
            {game, turn, thrown.number, HeldText(thrown.held, dice), FacesText(thrown.faces, dice)});
        // The dice held for the throw stay held after it.
        run(QStringLiteral("UPDATE turns SET holds = ? WHERE game = ? AND turn = ?"),
            {HeldText(thrown.held, dice), game, turn});
    });
}

// The length of the latest throw's faces gives the number of dice, so that `holds` gets as many
// digits as the throw has. With no throw found, kMaxDice digits are written.
bool RecordStore::SetHolds(qint64 game, int turn, const std::array<bool, kMaxDice>& holds) {
    return Transaction([&](auto run) {
        QSqlQuery faces(Database());
        int dice = kMaxDice;
        faces.prepare(
            QStringLiteral("SELECT faces FROM throws WHERE game = ? AND turn = ? ORDER BY throw DESC LIMIT 1"));
        faces.addBindValue(game);
        faces.addBindValue(turn);
        if (faces.exec() && faces.next()) dice = static_cast<int>(faces.value(0).toString().size());
        run(QStringLiteral("UPDATE turns SET holds = ? WHERE game = ? AND turn = ?"),
            {HeldText(holds, dice), game, turn});
    });
}

// A category that is not NULL is what marks a turn as done for Load. The turn's row must exist
// from AddThrow: an UPDATE that matches no row is no error, so true says only that the transaction
// was committed.
bool RecordStore::Book(qint64 game, int turn, const strategy::Cell& cell, int points) {
    return Transaction([&](auto run) {
        run(QStringLiteral("UPDATE turns SET category = ?, col = ?, points = ? WHERE game = ? AND turn = ?"),
            {Text(strategy::CategoryName(cell.category)), cell.column, points, game, turn});
    });
}

// The last booking and the end of the game share one transaction, so a crash cannot leave a game
// with all its turns booked but still listed as unfinished.
bool RecordStore::BookLast(qint64 game, int turn, const strategy::Cell& cell, int points, const QString& finished,
                           const std::vector<SeatRecord>& results) {
    return Transaction([&](auto run) {
        run(QStringLiteral("UPDATE turns SET category = ?, col = ?, points = ? WHERE game = ? AND turn = ?"),
            {Text(strategy::CategoryName(cell.category)), cell.column, points, game, turn});
        WriteEnd(run, game, finished, results);
    });
}

// Makes the turn open again: its throws stay, so Load returns it with its dice but without a
// booking and with nothing held.
bool RecordStore::Unbook(qint64 game, int turn) {
    return Transaction([&](auto run) {
        run(QStringLiteral("UPDATE turns SET category = NULL, col = NULL, points = NULL, holds = '' "
                           "WHERE game = ? AND turn = ?"),
            {game, turn});
    });
}

// Runs through all kMaxPlayers seats whatever the size of the game; for seats that the game lacks,
// the UPDATE matches no row.
bool RecordStore::RenameSeats(qint64 game, const std::array<std::string, kMaxPlayers>& names) {
    return Transaction([&](auto run) {
        for (int seat = 1; seat <= kMaxPlayers; ++seat)
            run(QStringLiteral("UPDATE seats SET name = ? WHERE game = ? AND seat = ?"),
                {QString::fromStdString(names[static_cast<std::size_t>(seat - 1)]), game, seat});
    });
}

bool RecordStore::Finish(qint64 game, const QString& finished, const std::vector<SeatRecord>& results) {
    return Transaction([&](auto run) { WriteEnd(run, game, finished, results); });
}

// Until this is called the column is NULL, which is how GamesWithoutSkill finds the games that
// still need a value.
bool RecordStore::SetGivenAway(qint64 game, int seat, double givenAway) {
    return Transaction([&](auto run) {
        run(QStringLiteral("UPDATE seats SET given_away = ? WHERE game = ? AND seat = ?"), {givenAway, game, seat});
    });
}

// Rows that refer to others go first and the game last, so no statement leaves a row pointing at a
// missing one.
bool RecordStore::Discard(qint64 game) {
    return Transaction([&](auto run) {
        // The cascade would do it with foreign keys on; another program may have them off.
        run(QStringLiteral("DELETE FROM throws WHERE game = ?"), {game});
        run(QStringLiteral("DELETE FROM turns WHERE game = ?"), {game});
        run(QStringLiteral("DELETE FROM seats WHERE game = ?"), {game});
        run(QStringLiteral("DELETE FROM games WHERE id = ?"), {game});
    });
}

// The setting belongs to the connection and is lost when the file is opened again. While it is
// off, the log keeps growing until Checkpoint is called.
bool RecordStore::SetAutoCheckpoint(bool on) {
    if (access_ == Access::Closed) return false;
    QSqlQuery query(Database());
    return query.exec(on ? QStringLiteral("PRAGMA wal_autocheckpoint=1000")
                         : QStringLiteral("PRAGMA wal_autocheckpoint=0"));
}

bool RecordStore::Checkpoint(bool truncate) {
    if (access_ != Access::Writable) return false;
    QSqlQuery query(Database());
    if (!query.exec(truncate ? QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")
                             : QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)")))
        return Fail(query.lastError());
    return true;
}

std::optional<qint64> RecordStore::LatestUnfinished() {
    if (access_ == Access::Closed) return std::nullopt;
    QSqlQuery query(Database());
    if (!query.exec(QStringLiteral("SELECT id FROM games WHERE finished IS NULL ORDER BY id DESC LIMIT 1")) ||
        !query.next())
        return std::nullopt;
    return query.value(0).toLongLong();
}

// Newest first, as new ids are normally one above the highest. The ids are gathered before
// returning, so no query is open while TakeUnfinished locks and loads them one after another.
std::vector<qint64> RecordStore::Unfinished() {
    std::vector<qint64> games;
    if (access_ == Access::Closed) return games;
    QSqlQuery query(Database());
    if (!query.exec(QStringLiteral("SELECT id FROM games WHERE finished IS NULL ORDER BY id DESC"))) return games;
    while (query.next()) games.push_back(query.value(0).toLongLong());
    return games;
}

// Reads a record whole or not at all: an unknown rule set, seat kind or category gives nullopt, so
// callers never get a game with parts left out.
std::optional<GameRecord> RecordStore::Load(qint64 game) {
    if (access_ == Access::Closed) return std::nullopt;
    QSqlDatabase db = Database();
    GameRecord record;
    record.id = game;
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT rules, started, finished FROM games WHERE id = ?"));
    query.addBindValue(game);
    if (!query.exec() || !query.next()) return std::nullopt;
    const auto rules = strategy::RuleSetNamed(query.value(0).toString().toStdString());
    if (!rules) return std::nullopt;
    record.rules = *rules;
    record.started = query.value(1).toString();
    // NULL reads as an empty string, which SavedGameOfRecord takes as a game not yet finished.
    record.finished = query.value(2).toString();

    QSqlQuery seats(db);
    seats.prepare(
        QStringLiteral("SELECT seat, name, kind, total, rank, bonus, yahtzees, given_away FROM seats "
                       "WHERE game = ? ORDER BY seat"));
    seats.addBindValue(game);
    if (!seats.exec()) return std::nullopt;
    const auto optionalInt = [](const QVariant& v) { return v.isNull() ? std::optional<int>() : v.toInt(); };
    while (seats.next()) {
        SeatRecord seat;
        seat.seat = seats.value(0).toInt();
        seat.name = seats.value(1).toString();
        const auto kind = KindNamed(seats.value(2).toString());
        if (!kind) return std::nullopt;
        seat.kind = *kind;
        seat.total = optionalInt(seats.value(3));
        seat.rank = optionalInt(seats.value(4));
        seat.bonus = optionalInt(seats.value(5));
        seat.yahtzees = optionalInt(seats.value(6));
        if (!seats.value(7).isNull()) seat.givenAway = seats.value(7).toDouble();
        record.seats.push_back(seat);
    }

    QSqlQuery turns(db);
    turns.prepare(
        QStringLiteral("SELECT turn, seat, holds, category, col, points FROM turns WHERE game = ? ORDER BY turn"));
    turns.addBindValue(game);
    if (!turns.exec()) return std::nullopt;
    while (turns.next()) {
        TurnRecord turn;
        turn.turn = turns.value(0).toInt();
        turn.seat = turns.value(1).toInt();
        turn.holds = HeldOf(turns.value(2).toString());
        // The category decides whether the turn was booked; column and points have a meaning only
        // together with it.
        if (!turns.value(3).isNull()) {
            const auto category = strategy::CategoryNamed(turns.value(3).toString().toStdString());
            if (!category) return std::nullopt;
            turn.booked = strategy::Cell{*category, turns.value(4).toInt()};
            turn.points = turns.value(5).toInt();
        }
        record.turns.push_back(turn);
    }
    QSqlQuery throws(db);
    throws.prepare(QStringLiteral("SELECT turn, throw, held, faces FROM throws WHERE game = ? ORDER BY turn, throw"));
    throws.addBindValue(game);
    if (!throws.exec()) return std::nullopt;
    // Turns and throws are both sorted by turn, so one index moving forward pairs them. With turns
    // 1, 2, 3 and throws of turns 1, 1, 2, it stays at 0 twice and then moves to 1; turn 3 keeps
    // an empty list. A throw whose turn has no row makes the record unreadable.
    std::size_t t = 0;
    while (throws.next()) {
        const int turn = throws.value(0).toInt();
        while (t < record.turns.size() && record.turns[t].turn < turn) ++t;
        if (t == record.turns.size() || record.turns[t].turn != turn) return std::nullopt;
        ThrowRecord thrown;
        thrown.number = throws.value(1).toInt();
        thrown.held = HeldOf(throws.value(2).toString());
        thrown.faces = FacesOf(throws.value(3).toString());
        record.turns[t].throws.push_back(thrown);
    }
    return record;
}

// The join gives a row for each seat without a value, so DISTINCT is needed to list a game once
// when several of its seats lack one.
std::vector<qint64> RecordStore::GamesWithoutSkill(RuleSet rules) {
    std::vector<qint64> games;
    if (access_ == Access::Closed) return games;
    QSqlQuery query(Database());
    query.prepare(
        QStringLiteral("SELECT DISTINCT g.id FROM games g JOIN seats s ON s.game = g.id "
                       "WHERE g.finished IS NOT NULL AND g.rules = ? AND s.given_away IS NULL "
                       "ORDER BY g.id"));
    query.addBindValue(Text(strategy::RuleSetName(rules)));
    if (!query.exec()) return games;
    while (query.next()) games.push_back(query.value(0).toLongLong());
    return games;
}

// Rebuilds the state of play by replaying the bookings instead of reading a stored state, and
// returns nullopt as soon as the rows contradict each other. TakeUnfinished relies on this to pass
// over such games.
std::optional<SavedGame> SavedGameOfRecord(const GameRecord& record) {
    SavedGame game;
    game.rules = record.rules;
    game.playerCount = static_cast<int>(record.seats.size());
    if (game.playerCount < 1 || game.playerCount > kMaxPlayers) return std::nullopt;
    for (const SeatRecord& seat : record.seats) {
        // Seat numbers are unique within a game in the table, so n seats all within 1..n fill
        // every place with no gap.
        if (seat.seat < 1 || seat.seat > game.playerCount) return std::nullopt;
        const auto k = static_cast<std::size_t>(seat.seat - 1);
        game.names[k] = seat.name.toStdString();
        game.seats[k] = seat.kind;
    }
    int bookings = 0;
    const TurnRecord* open = nullptr;
    for (const TurnRecord& turn : record.turns) {
        if (turn.seat < 1 || turn.seat > game.playerCount) return std::nullopt;
        if (!turn.booked) {
            if (open != nullptr) return std::nullopt;  // only the last turn can be under way
            open = &turn;
            continue;
        }
        // Checked before the column is used as an index into cells.
        if (turn.booked->column < 1 || turn.booked->column > kTripleColumns) return std::nullopt;
        auto& cell =
            game.cells[static_cast<std::size_t>(turn.seat - 1)][static_cast<std::size_t>(turn.booked->category)]
                      [static_cast<std::size_t>(turn.booked->column - 1)];
        // A cell can be booked once; a second booking of it by the same seat means that the turns
        // are not those of a real game.
        if (cell) return std::nullopt;
        cell = turn.points;
        ++bookings;
    }
    // Seats play in turn, so the count of bookings names the next one: after 7 bookings with 3
    // players, 7 % 3 + 1 is seat 2.
    game.currentPlayer = bookings % game.playerCount + 1;
    if (open != nullptr) {
        // The open turn must be the one that follows the bookings: after those 7 it has to be turn
        // 8 of seat 2. It needs at least one throw, since its dice are taken from the last one,
        // and no more than kThrowsPerTurn, or throwsLeft would fall below zero.
        if (open->turn != bookings + 1 || open->seat != game.currentPlayer || open->throws.empty() ||
            open->throws.size() > static_cast<std::size_t>(kThrowsPerTurn))
            return std::nullopt;
        game.throwsLeft = kThrowsPerTurn - static_cast<int>(open->throws.size());
        game.dice = open->throws.back().faces;
        game.held = open->holds;
    }
    // A finished game gets fixed values for everything that belongs to a turn, replacing what was
    // worked out above.
    if (!record.finished.isEmpty()) {
        game.gameOver = true;
        game.currentPlayer = 1;
        game.throwsLeft = 0;
        game.dice = {};
        game.held = {};
    }
    // The checks above cover the indexing and the order of turns; the finished state must still
    // pass the general validation, where an empty result means no objection.
    if (!ValidateSavedGame(game).empty()) return std::nullopt;
    return game;
}

}  // namespace velkaro
