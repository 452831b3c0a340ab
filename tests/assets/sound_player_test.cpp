// SoundPlayer on whatever sound system the test machine has, usually none: every kind of file must
// come back at once, record the request and never take the program down. This program links the window
// library alone, so Qt Multimedia is in it only once SoundPlayer has loaded the sound module.

#include "window/sound_player.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "config/player_files.h"
#include "tests/support/hostile_files.h"
#include "tests/support/watchdog.h"

namespace velkaro {
namespace {

const QString kRealWave = QStringLiteral(VELKARO_RESOURCES_DIR "/sounds/select.wav");
const QString kModuleDir = QStringLiteral(VELKARO_SOUND_MODULE_DIR);
const QString kModuleFile = QStringLiteral("libvelkaro_sound.so");

void Write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

// Whether a file whose path contains `name` is mapped into this process.
bool IsMapped(const QString& name) {
    std::ifstream maps("/proc/self/maps");
    const std::string text{std::istreambuf_iterator<char>(maps), std::istreambuf_iterator<char>()};
    return text.find(name.toStdString()) != std::string::npos;
}

// A WAV header that declares a data chunk of `size` bytes in all, as the large file below has.
QByteArray WaveHeader(std::int64_t size) {
    const auto le32 = [](std::int64_t v) {
        const auto u = static_cast<quint32>(std::min<std::int64_t>(v, 0xFFFFFFFF));
        return QByteArray(1, char(u & 0xFF)) + char((u >> 8) & 0xFF) + char((u >> 16) & 0xFF) + char(u >> 24);
    };
    return "RIFF" + le32(size - 8) + "WAVEfmt " + le32(16) + QByteArray("\x01\x00\x02\x00\x44\xAC\x00\x00", 8) +
           QByteArray("\x10\xB1\x02\x00\x04\x00\x10\x00", 8) + "data" + le32(size - 44);
}

constexpr std::int64_t kLargeWave = 2048 * velkaro::kMiB;  // 2 GB, sparse

// Files of every kind that SoundPlayer must refuse before it loads anything: among them those that
// are no ordinary small file, each with a WAV header where it can have one.
struct Unplayable {
    QTemporaryDir dir;
    QString empty = dir.filePath("empty.wav");
    QString garbage = dir.filePath("garbage.wav");
    std::vector<testing::HostileFile> hostile =
        testing::MakeHostileFiles(dir.path(), "sound.wav", kLargeWave, WaveHeader(kLargeWave));

    Unplayable() {
        Write(empty, {});
        Write(garbage, QByteArray("\x13\x37 not a sound file at all \xff\xfe", 30).repeated(20));
    }
    QStringList Files() const {
        QStringList files = {QString(), dir.filePath("missing.wav"), dir.path(), empty, garbage};
        for (const auto& file : hostile) files += file.path;
        return files;
    }
};

TEST(SoundPlayerTest, MakesNothingUntilTheFirstPlay) {
    SoundPlayer player(kModuleDir);
    EXPECT_TRUE(player.findChildren<QObject*>().isEmpty());
    EXPECT_TRUE(player.LastRequested().isEmpty());
}

// Once loaded, the module stays for the life of the process, so the check runs in a process of its
// own: the death-test child, which starts this program afresh and runs this test alone.
TEST(SoundPlayerTest, LoadsTheModuleOnlyForTheFirstFileWithAWaveHeader) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            int faults = 0;
            const auto expectMapped = [&faults](const char* when, bool want) {
                for (const char* lib : {"libvelkaro_sound.so", "libQt6Multimedia"}) {
                    if (IsMapped(QString::fromLatin1(lib)) == want) continue;
                    std::fprintf(stderr, "%s: %s is %s\n", when, lib, want ? "not mapped" : "mapped");
                    ++faults;
                }
            };
            expectMapped("at start", false);
            SoundPlayer player(kModuleDir);
            expectMapped("after the constructor", false);
            const Unplayable files;
            if (files.hostile.empty()) std::_Exit(2);
            for (const QString& file : files.Files()) player.Play(file);
            expectMapped("after files without a WAV header", false);
            player.Play(kRealWave);
            expectMapped("after a WAV file", true);
            std::_Exit(faults == 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(SoundPlayerTest, EveryKindOfFileReturnsAndIsRecorded) {
    const Unplayable files;
    const QString fakeWave = files.dir.filePath("fake.wav");  // a WAV header in front of nothing usable
    Write(fakeWave, QByteArray("RIFF\x04\x00\x00\x00WAVEjunkjunkjunk", 24));

    // Each file with whether it reaches the sound module: only a file with a WAV header does; the
    // module's decoder refuses the fake one in the background.
    const struct {
        const char* what;
        QString file;
        bool played;
    } cases[] = {
        {"no name", QString(), false},
        {"missing", files.dir.filePath("missing.wav"), false},
        {"a directory", files.dir.path(), false},
        {"empty", files.empty, false},
        {"garbage", files.garbage, false},
        {"fake header", fakeWave, true},
        {"real", kRealWave, true},
        {"real again", kRealWave, true},
        {"missing after real", files.dir.filePath("missing.wav"), false},
    };
    SoundPlayer player(kModuleDir);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QElapsedTimer timer;
        timer.start();
        player.Play(c.file);
        // A figure to read, not to assert on: a slow sound system, or a slow load of the module on the
        // first file with a WAV header, shows up here.
        std::printf("Play(%s) returned after %lld ms\n", c.what, static_cast<long long>(timer.elapsed()));
        EXPECT_EQ(player.LastRequested(), c.file);
        EXPECT_EQ(player.LastPlayed(), c.played ? QFileInfo(c.file).absoluteFilePath() : QString());
        // An asynchronous load or playback starts, and fails, if it is going to.
        EXPECT_TRUE(QTest::qWaitFor([&player] { return player.Settled(); }, 10000));
    }
}

// A program installed without its module, or one whose module will not load, plays nothing, says
// nothing, and does not look for the module again on every sound.
TEST(SoundPlayerTest, WithoutTheModuleIsSilentAndLooksOnce) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString copy = dir.filePath(kModuleFile);

    SoundPlayer player(dir.path());
    ::testing::internal::CaptureStderr();
    player.Play(kRealWave);
    ASSERT_TRUE(QFile::copy(kModuleDir + '/' + kModuleFile, copy));
    player.Play(kRealWave);
    // Without a module nothing was handed on, so nothing can load or fail in the background later.
    EXPECT_TRUE(player.LastPlayed().isEmpty());
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "");
    EXPECT_EQ(player.LastRequested(), kRealWave);
    EXPECT_TRUE(player.findChildren<QObject*>().isEmpty());
    EXPECT_FALSE(IsMapped(copy)) << "the module that appeared after the first sound was loaded";

    // The copy itself loads: the player above left it alone because it had already looked.
    SoundPlayer second(dir.path());
    second.Play(kRealWave);
    EXPECT_TRUE(IsMapped(copy)) << "a fresh player did not load " << copy.toStdString();
}

// A sound file that blocks on opening or is far too large: the throw that plays it returns at once,
// the window goes on (its event loop runs), and nothing of the file is read into memory.
TEST(SoundPlayerTest, FilesThatAreNoOrdinarySmallFileAreSilentAndNeverWaitedFor) {
    const Unplayable files;
    ASSERT_FALSE(files.hostile.empty()) << "cannot make the files";
    SoundPlayer player(kModuleDir);
    player.Play(kRealWave);  // the module loaded, so that its loading does not count below
    for (const auto& file : files.hostile) {
        SCOPED_TRACE(file.what);
        const testing::PeakResidentGrowth memory;
        QElapsedTimer timer;
        timer.start();
        {
            const testing::Watchdog watchdog(std::string("playing ") + file.what);
            player.Play(file.path);
            bool answered = false;
            QTimer::singleShot(0, [&answered] { answered = true; });
            EXPECT_TRUE(QTest::qWaitFor([&answered] { return answered; }, 10000));
        }
        std::printf("%s: played and answered after %lld ms, peak memory +%lld KB\n", file.what,
                    static_cast<long long>(timer.elapsed()), static_cast<long long>(memory.Bytes() / 1024));
        EXPECT_EQ(player.LastRequested(), file.path);
        EXPECT_TRUE(player.LastPlayed().isEmpty()) << "handed to the module";
        EXPECT_TRUE(QTest::qWaitFor([&player] { return player.Settled(); }, 10000));
        if (file.large) {
            EXPECT_LT(memory.Bytes(), kSoundFileLimit) << "the file was read";
        }
    }
}

}  // namespace
}  // namespace velkaro
