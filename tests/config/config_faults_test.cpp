// The configuration file under faults: writers killed at any moment, two programs writing at
// once, two games saving their high scores at once, a lock that is never released, a disk that
// is full, and a file that is no ordinary small file.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <iostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "config/configuration.h"
#include "config/ini_file.h"
#include "config/player_files.h"
#include "scores/high_scores.h"
#include "tests/config/child_process.h"
#include "tests/config/ini_writer.h"
#include "tests/config/temp_file.h"
#include "tests/support/hostile_files.h"
#include "tests/support/watchdog.h"

namespace velkaro {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Path of the helper program, fixed by the build. Tests pass it a mode first: "write" for a run of
// writes, "hold" to take the lock and keep it, "highscore" for a game that enters one score and
// saves.
const std::string kWriter = VELKARO_INI_WRITER;

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

QStringList Entries(const QString& directory) {
    return QDir(directory).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// Comments, a blank line and a section after [Faults] are there so that a write that drops or
// moves foreign lines is noticed. New keys of [Faults] have to go in before [Score-Maxi], not at
// the end of the file.
constexpr std::string_view kHandWritten =
    "; Velkaro, edited by hand\n"
    "[Settings]\n"
    "Sound=1\n"
    "\n"
    "[Faults]\n"
    "A=start\n"
    "# between the keys\n"
    "B=start\n"
    "[Score-Maxi]\n"
    "Namn1=Eva\n";

class WriteFaultsTest : public TempFileTest {
protected:
    void SetUp() override {
        TempFileTest::SetUp();
        Put(kHandWritten);
    }

    QString LockPath() const { return path_ + ".lock"; }

    // Builds the command line of a writer: file, section, tag, number of writes, then the keys it
    // takes in turn. The tag goes into the written values, so that a test can tell whose they are.
    // The kill test passes 0 as the count and expects the writer still to be running when it is
    // killed.
    std::vector<std::string> Writer(std::string_view tag, int count, const std::vector<std::string>& keys) const {
        std::vector<std::string> args = {kWriter,  "write",          path_.toStdString(),
                                         "Faults", std::string(tag), std::to_string(count)};
        args.insert(args.end(), keys.begin(), keys.end());
        return args;
    }
};

// Each round kills a fresh writer after a random delay, reads from the file how many writes got
// through, replays that number on a copy of the old bytes and compares. A half-written file, a
// lost line or a write that is only partly there makes the two differ.
TEST_F(WriteFaultsTest, AWriterKilledAtAnyMomentLeavesTheOldFileOrAWholeNewOne) {
    constexpr int kKills = 250;
    const std::vector<std::string> keys = {"A", "B", "C", "D", "E"};  // C, D and E are added by the first writes
    std::mt19937 random(20240917);
    std::uniform_int_distribution<int> delayMicroseconds(0, 6000);
    int writesMade = 0;
    int killsHoldingTheLock = 0;
    QStringList leftovers;
    const auto start = Clock::now();
    for (int kill = 1; kill <= kKills; ++kill) {
        const std::string before = Bytes();
        // A tag of its own for each round keeps values left by earlier writers from being counted
        // as this writer's.
        const std::string tag = "k" + std::to_string(kill);
        ChildProcess writer(Writer(tag, 0, keys));
        ASSERT_EQ(writer.ReadLine(30s), "ready") << "kill " << kill;
        writer.Send("\n");
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        ASSERT_EQ(writer.Kill(), -SIGKILL) << "kill " << kill << ": the writer ended by itself";

        // The file must be the state after some whole number of the writer's writes: the one
        // after its last write that reached the disk, and nothing of a later one.
        const std::string after = Bytes();
        const IniSnapshot snapshot(after);
        int written = 0;
        // The writer numbers its writes, so the highest number in any key is the count of writes
        // that arrived. After 7 writes A holds 6, B 7, C 3, D 4 and E 5, which gives 7; with no
        // write through it stays 0.
        for (const std::string& key : keys) {
            written = std::max(written, WriterIndex(tag, snapshot.ReadText("Faults", key, "")));
        }
        std::string expected = before;
        // Write i goes to key (i - 1) % 5, so write 6 changes A again. Replaying them in order
        // also puts C, D and E where the first writes added them.
        for (int i = 1; i <= written; ++i) {
            expected = IniWithText(expected, "Faults", keys[static_cast<std::size_t>(i - 1) % keys.size()],
                                   WriterValue(tag, i));
        }
        ASSERT_EQ(Visible(after), Visible(expected)) << "kill " << kill << ", after " << written << " whole writes";
        writesMade += written;

        // Looked at before the next write below, which removes the lock file again. A lock file
        // still there means that the kill came before the writer let go of it.
        if (QFileInfo::exists(LockPath())) ++killsHoldingTheLock;
        for (const QString& name : Entries(dir_.path())) {
            if (name != "Velkaro.ini" && !name.startsWith("Velkaro.ini.lock") && !leftovers.contains(name)) {
                leftovers += name;
            }
        }
        // Whatever the kill left beside the file must not stop the next write.
        ASSERT_NO_THROW(IniFile(path_).WriteInteger("Settings", "Kills", kill)) << "after kill " << kill;
    }
    std::cout << kKills << " kills in " << MillisecondsSince(start) << " ms; " << writesMade
              << " writes reached the file before them; " << killsHoldingTheLock
              << " kills came while the writer held the lock; temporary files left: "
              << leftovers.join(' ').toStdString() << std::endl;
    // If the delays never hit a held lock, the test would pass without trying the takeover, so
    // that too counts as a failure.
    EXPECT_GT(killsHoldingTheLock, 0) << "no kill came while the writer held the lock, so that case went untested";
    EXPECT_GT(writesMade, 0);
    EXPECT_EQ(IniFile(path_).ReadInteger("Settings", "Kills", 0), kKills);
    EXPECT_FALSE(QFileInfo::exists(LockPath()));
}

TEST_F(WriteFaultsTest, TwoProgramsWritingDifferentKeysAtOnceLoseNeither) {
    constexpr int kWrites = 200;
    const std::string before = Bytes();
    // A is in the file; C is added by its first write, after B.
    ChildProcess one(Writer("one", kWrites, {"A"}));
    ChildProcess two(Writer("two", kWrites, {"C"}));
    // Both programs are up before either is let go, so that their writes overlap and one does not
    // finish while the other is starting.
    ASSERT_EQ(one.ReadLine(30s), "ready");
    ASSERT_EQ(two.ReadLine(30s), "ready");
    const auto start = Clock::now();
    one.Send("\n");
    two.Send("\n");
    EXPECT_EQ(one.Wait(), 0);
    EXPECT_EQ(two.Wait(), 0);
    std::cout << "2 x " << kWrites << " writes in " << MillisecondsSince(start) << " ms" << std::endl;

    // However the writes interleave, each key ends at its writer's last value, so one fixed result
    // fits every order. A write built on bytes read before the other program's last write would
    // bring an old value back and fail here.
    const std::string expected = IniWithText(IniWithText(before, "Faults", "A", WriterValue("one", kWrites)), "Faults",
                                             "C", WriterValue("two", kWrites));
    EXPECT_EQ(Visible(Bytes()), Visible(expected));
    EXPECT_FALSE(QFileInfo::exists(LockPath()));
}

// Two phases per case: while the holder lives, a write has to give up with an error and leave the
// file alone; once it is killed, the same write has to go through although the lock file is still
// there.
TEST_F(WriteFaultsTest, AWriteGivesUpOnALockHeldTooLongAndTakesOverTheLockOfAKilledHolder) {
    const struct {
        const char* name;
        bool emptiedAndAged;  // so that only the holder's file lock tells that it is held
    } cases[] = {
        {"a lock file as its holder wrote it", false},
        {"a held lock file emptied and an hour old", true},
    };
    for (const auto& c : cases) {
        Put(kHandWritten);
        ChildProcess holder({kWriter, "hold", path_.toStdString()});
        ASSERT_EQ(holder.ReadLine(30s), "locked") << c.name;
        // The holder's file is changed in place, not removed, so the lock the living process has
        // on it stays. It is emptied first and dated back afterwards, since truncating would set
        // the time to now.
        if (c.emptiedAndAged) {
            QFile file(LockPath());
            ASSERT_TRUE(file.open(QIODevice::ReadWrite | QIODevice::Truncate));
            ASSERT_TRUE(
                file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
        }
        auto start = Clock::now();
        try {
            IniFile impatient(path_);
            impatient.SetLockWait(std::chrono::milliseconds(200));
            impatient.WriteInteger("Settings", "Sound", 0);
            ADD_FAILURE() << c.name << ": the write went ahead while another program held the lock";
        } catch (const ConfigWriteError& error) {
            EXPECT_TRUE(StartsWith(error.what(), "Unable to write to " + path_.toStdString())) << error.what();
            std::cout << c.name << ": gave up after " << MillisecondsSince(start) << " ms: " << error.what()
                      << std::endl;
        }
        EXPECT_EQ(Bytes(), kHandWritten) << c.name;

        // SIGKILL gives the holder no chance to clean up: the lock file stays, while the system
        // drops the dead process's lock on it. That is the state the next write has to recognise.
        ASSERT_EQ(holder.Kill(), -SIGKILL);
        ASSERT_TRUE(QFileInfo::exists(LockPath())) << c.name << ": the killed holder should have left its lock file";
        start = Clock::now();
        ASSERT_NO_THROW(IniFile(path_).WriteInteger("Settings", "Sound", 0)) << c.name;
        std::cout << c.name << ": took the lock over from the killed holder in " << MillisecondsSince(start) << " ms"
                  << std::endl;
        EXPECT_EQ(IniFile(path_).ReadInteger("Settings", "Sound", -1), 0) << c.name;
        EXPECT_FALSE(QFileInfo::exists(LockPath())) << c.name;
    }
}

// The leftovers are made by hand, with no living process behind them, so nothing in them can be a
// held lock. The next write has to go through in each case and clear the lock file away.
TEST_F(WriteFaultsTest, WhatAnInterruptedWriteLeftBesideTheFileDoesNotStopTheNext) {
    const struct {
        const char* name;
        const char* file;
        std::string_view bytes;
        bool hourOld;
    } cases[] = {
        {"a lock file made but not filled in", "Velkaro.ini.lock", "", false},
        {"a lock file of garbage, an hour old", "Velkaro.ini.lock", "\xFFgarbage\n\n", true},
        {"a temporary file of a replacement cut short", "Velkaro.ini.Xb4dEf", "[Settings]\nSou", false},
    };
    for (const auto& c : cases) {
        for (const QString& name : Entries(dir_.path())) QFile::remove(PathOf(name));
        Put(kHandWritten);
        Put(PathOf(c.file), c.bytes);
        // Opened without truncating, so the garbage stays, and dated back after the bytes are
        // written, because writing sets the time to now.
        if (c.hourOld) {
            QFile file(PathOf(c.file));
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            ASSERT_TRUE(
                file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
        }
        const auto start = Clock::now();
        ASSERT_NO_THROW(IniFile(path_).WriteInteger("Settings", "Sound", 0)) << c.name;
        std::cout << c.name << ": written in " << MillisecondsSince(start) << " ms" << std::endl;
        EXPECT_EQ(IniFile(path_).ReadInteger("Settings", "Sound", -1), 0) << c.name;
        EXPECT_FALSE(QFileInfo::exists(LockPath())) << c.name;
    }
}

// A 64 KB tmpfs of its own, which the test fills.
class FullDiskTest : public TempFileTest {
protected:
    void SetUp() override {
        TempFileTest::SetUp();
        disk_ = PathOf("disk");
        ASSERT_TRUE(QDir().mkpath(disk_));
        if (mount("tmpfs", disk_.toLocal8Bit().constData(), "tmpfs", 0, "size=64k") != 0) {
            GTEST_SKIP() << "cannot mount a tmpfs at " << disk_.toStdString() << " (" << std::strerror(errno)
                         << "); the full-disk case needs root and a system that allows mounting";
        }
        // Set only after the mount succeeded: TearDown runs after a skipped SetUp too and must not
        // unmount what was not mounted.
        mounted_ = true;
    }
    void TearDown() override {
        // MNT_DETACH takes the mount away even if something on it is still open. A directory that
        // is a mount point could not be removed with the temporary directory around it.
        if (mounted_) umount2(disk_.toLocal8Bit().constData(), MNT_DETACH);
    }

    // Fills the disk with one file, then frees `room` bytes of it.
    void Fill(std::size_t room) const {
        const QByteArray filler = QFile::encodeName(disk_ + "/filler");
        const int fd = open(filler.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0) << std::strerror(errno);
        const std::string block(4096, 'f');
        off_t size = 0;
        // Whole blocks first, then single bytes for what is left of the last one. A short write
        // counts with the bytes it did store, and both loops end at the first write that stores
        // nothing.
        for (ssize_t n = 0; (n = write(fd, block.data(), block.size())) > 0;) size += n;
        for (ssize_t n = 0; (n = write(fd, block.data(), 1)) > 0;) size += n;
        // errno is still that of the last failed write, and shows that the loops ended for want of
        // space and not on another error.
        EXPECT_EQ(errno, ENOSPC);
        ASSERT_GE(size, static_cast<off_t>(room));
        ASSERT_EQ(ftruncate(fd, size - static_cast<off_t>(room)), 0);
        close(fd);
    }

    QString disk_;
    bool mounted_ = false;
};

TEST_F(FullDiskTest, AWriteToAFullDiskThrowsAndLeavesTheOldFileAsItWas) {
    const QString path = disk_ + "/Velkaro.ini";
    std::string old(kHandWritten);
    // Makes the file about 10,300 bytes long, more than the 8192 left free in the second case, so
    // a new copy cannot fit beside the old one.
    for (int i = 1; i <= 400; ++i) old += "Namn" + std::to_string(i) + "=Player number " + std::to_string(i) + "\n";
    const struct {
        const char* name;
        std::size_t room;
    } cases[] = {
        {"not a byte free", 0},
        {"room for the lock file but not for the new file", 8192},
    };
    for (const auto& c : cases) {
        Put(path, old);
        Fill(c.room);
        try {
            IniFile(path).WriteText("Settings", "Sound", "0");
            ADD_FAILURE() << c.name << ": no error";
        } catch (const ConfigWriteError& error) {
            EXPECT_TRUE(StartsWith(error.what(), "Unable to write to " + path.toStdString()))
                << c.name << ": " << error.what();
            std::cout << c.name << ": " << error.what() << std::endl;
        }
        EXPECT_TRUE(Bytes(path) == old) << c.name << ": the file changed";
        EXPECT_EQ(Entries(disk_), QStringList({"Velkaro.ini", "filler"})) << c.name << ": something was left behind";
        ASSERT_TRUE(QFile::remove(disk_ + "/filler"));
    }
    IniFile(path).WriteText("Settings", "Sound", "0");
    EXPECT_EQ(IniFile(path).ReadInteger("Settings", "Sound", -1), 0) << "with room again, the write goes through";
}

// Two games running at once, each with its table loaded before either saves: each enters a new
// high score and saves at the same moment. Equal points come up too.
TEST_F(WriteFaultsTest, TwoGamesSavingANewHighScoreAtOnceKeepBothEntries) {
    constexpr int kRounds = 50;
    std::string table = "[Score-American]\n";
    for (int rank = 1; rank <= kHighScoreRanks; ++rank) {
        const std::string n = std::to_string(rank);
        // Old 1 has 200 points, each next one 20 less, down to 20 for Old 10. New scores are 100
        // or more, so both get in and push out Old 9 with 40 and Old 10 with 20.
        table += "Namn" + n + "=Old " + n + "\nScore" + n + "=" + std::to_string(220 - 20 * rank) + "\nDate" + n +
                 "=01-Jan-26\n";
    }
    const auto start = Clock::now();
    for (int round = 1; round <= kRounds; ++round) {
        Put(table);
        const std::string one = "One " + std::to_string(round);
        const std::string two = "Two " + std::to_string(round);
        // The two remainders run through all nine pairs of points in nine rounds. In round 4 both
        // have 110, since 4 % 3 and 4 / 3 are both 1.
        const int onePoints = 100 + 10 * (round % 3);  // 100, 110, 120: Old 6 has 100, Old 5 120
        const int twoPoints = 100 + 10 * ((round / 3) % 3);
        ChildProcess first({kWriter, "highscore", path_.toStdString(), one, std::to_string(onePoints)});
        ChildProcess second({kWriter, "highscore", path_.toStdString(), two, std::to_string(twoPoints)});
        ASSERT_EQ(first.ReadLine(30s), "ready");
        ASSERT_EQ(second.ReadLine(30s), "ready");
        first.Send("\n");
        second.Send("\n");
        ASSERT_EQ(first.Wait(), 0) << "round " << round;
        ASSERT_EQ(second.Wait(), 0) << "round " << round;

        const IniSnapshot file(Bytes());
        std::vector<std::string> names;
        std::vector<int> points;
        for (int rank = 1; rank <= kHighScoreRanks; ++rank) {
            names.push_back(file.ReadText("Score-American", "Namn" + std::to_string(rank), ""));
            points.push_back(file.ReadInteger("Score-American", "Score" + std::to_string(rank), -1));
        }
        const auto has = [&names](const std::string& name) {
            return std::count(names.begin(), names.end(), name) == 1;
        };
        EXPECT_TRUE(has(one) && has(two)) << "round " << round << ": " << ::testing::PrintToString(names);
        // Read from the last rank to the first the points may not fall, so from rank 1 down they
        // may not rise; equal points are allowed.
        EXPECT_TRUE(std::is_sorted(points.rbegin(), points.rend())) << "round " << round;
        // The two new entries and the eight best old ones: Old 1 to Old 8, in their order.
        std::vector<std::string> old;
        for (const std::string& name : names) {
            if (name.starts_with("Old ")) old.push_back(name);
        }
        EXPECT_EQ(old,
                  std::vector<std::string>({"Old 1", "Old 2", "Old 3", "Old 4", "Old 5", "Old 6", "Old 7", "Old 8"}))
            << "round " << round;
    }
    std::cout << kRounds << " rounds of two games saving at once in " << MillisecondsSince(start) << " ms" << std::endl;
}

// The configuration file is something the game must neither wait for nor read whole.
class HostileConfigurationTest : public TempFileTest {
protected:
    // The qualified name is needed, as plain Clock is the steady clock in this file.
    class Date : public velkaro::Clock {
    public:
        std::int32_t MillisecondOfDayUtc() override { return 0; }
        std::string DateStamp() override { return "22-Dec-26"; }
    };
};

// For each hostile file the load has to give the defaults in good time, every write has to throw
// with a reason, and the file has to be the very same one afterwards.
TEST_F(HostileConfigurationTest, LoadsTheDefaultsAndEveryWriteRefusesAndReplacesNothing) {
    constexpr std::int64_t kLarge = 200 * kMiB;
    const auto files = testing::MakeHostileFiles(dir_.path(), "Velkaro.ini", kLarge, "[Settings]\nRules=3\n");
    ASSERT_FALSE(files.empty()) << "cannot make the files";
    for (const auto& file : files) {
        SCOPED_TRACE(file.what);
        struct stat before {};
        // lstat looks at the entry itself, so a link replaced by a plain file is noticed; stat
        // would follow it.
        ASSERT_EQ(lstat(QFile::encodeName(file.path).constData(), &before), 0);

        Configuration configuration(file.path);
        GameState state;
        WindowSettings window;
        Date date;
        const testing::PeakResidentGrowth memory;
        auto start = Clock::now();
        {
            const testing::Watchdog watchdog(std::string("loading the configuration from ") + file.what);
            configuration.LoadConfiguration(state, window, date);
        }
        std::cout << file.what << ": loaded in " << MillisecondsSince(start) << " ms" << std::endl;
        // The text given to MakeHostileFiles has Rules=3, which would read as Maxi. American shows
        // that nothing was taken from it.
        EXPECT_EQ(state.ActiveRules, RuleSet::American) << "the defaults";
        EXPECT_TRUE(state.SoundOn);
        EXPECT_EQ(state.HighScoreName[1][RuleSet::Maxi], kDefaultHighScoreName);

        const GameState loaded = state;
        state.HighScorePoints[1][RuleSet::American] = 500;
        const struct {
            const char* name;
            std::function<void()> write;
        } writes[] = {
            {"StoreSound", [&] { configuration.StoreSound(false); }},
            {"StoreRules", [&] { configuration.StoreRules(RuleSet::Kismet); }},
            {"StoreSoundSettings", [&] { configuration.StoreSoundSettings(window, state.HintsOn); }},
            {"SaveHighScores", [&] { configuration.SaveHighScores(state); }},
        };
        for (const auto& write : writes) {
            start = Clock::now();
            const testing::Watchdog watchdog(std::string(write.name) + " to " + file.what);
            try {
                write.write();
                ADD_FAILURE() << write.name << ": no error";
            } catch (const ConfigWriteError& error) {
                const std::string message = error.what();
                EXPECT_TRUE(StartsWith(message, "Unable to write to " + file.path.toStdString() + "\n"))
                    << write.name << ": " << message;
                EXPECT_GT(message.size(), ("Unable to write to " + file.path.toStdString() + "\n").size())
                    << write.name << ": no reason given";
                if (&write == &writes[0]) std::cout << file.what << ": " << message << std::endl;
            }
        }
        EXPECT_EQ(state.HighScoreName, loaded.HighScoreName) << "a failed save changes no table";
        EXPECT_EQ(state.HighScorePoints[1][RuleSet::American], 500);
        if (file.large) {
            // An eighth of 200 MiB is 25 MiB: room for ordinary growth but not for a copy of the
            // file.
            EXPECT_LT(memory.Bytes(), kLarge / 8) << "the file was read into memory";
            std::cout << file.what << ": peak memory grew by " << memory.Bytes() / 1024 << " KB" << std::endl;
        }

        struct stat after {};
        ASSERT_EQ(lstat(QFile::encodeName(file.path).constData(), &after), 0);
        // A replacement by renaming a new file into place would give the name another inode
        // number.
        EXPECT_EQ(after.st_ino, before.st_ino) << "replaced";
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_size, before.st_size);
        EXPECT_FALSE(QFileInfo::exists(file.path + ".lock"));
    }
}

// A file of exactly the bound is read; one byte more and it reads as empty and a write refuses to
// replace it, and so does a write that would take a file past the bound.
TEST_F(HostileConfigurationTest, TheBoundIsTheFilesSize) {
    std::string atBound = "[Settings]\nRules=3\nSound=1\n[Notes]\nText=";
    atBound += std::string(static_cast<std::size_t>(kConfigurationFileLimit) - atBound.size() - 1, 'x') + "\n";
    ASSERT_EQ(atBound.size(), static_cast<std::size_t>(kConfigurationFileLimit));
    Put(atBound);
    EXPECT_EQ(IniFile(path_).ReadInteger("Settings", "Rules", -1), 3);
    // Sound=1 becomes Sound=0, so the size does not change and the write is allowed at the bound.
    // Adding Hints=0 below would need 8 bytes more and is refused.
    IniFile(path_).WriteInteger("Settings", "Sound", 0);
    EXPECT_EQ(IniFile(path_).ReadInteger("Settings", "Sound", -1), 0) << "a write of the same size";
    EXPECT_THROW(IniFile(path_).WriteInteger("Settings", "Hints", 0), ConfigWriteError) << "grows past the bound";
    EXPECT_EQ(Bytes().size(), atBound.size());

    const std::string past = atBound + "\n";
    Put(past);
    // The -1 is the default: one byte past the bound, the key reads as missing although it is
    // there. The write after it is refused too, even though it would not make the file longer.
    EXPECT_EQ(IniFile(path_).ReadInteger("Settings", "Rules", -1), -1) << "read beyond the bound";
    EXPECT_THROW(IniFile(path_).WriteInteger("Settings", "Sound", 1), ConfigWriteError);
    EXPECT_TRUE(Bytes() == past);
}

}  // namespace
}  // namespace velkaro
