// SoundPlayer on whatever sound system the test machine has, usually none: every kind of file must
// come back at once, record the request and never take the program down. This program links the window
// library alone, so Qt Multimedia is in it only once SoundPlayer has loaded the sound module.

#include "window/sound_player.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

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

// Files of every kind that SoundPlayer must refuse before it loads anything.
struct Unplayable {
    QTemporaryDir dir;
    QString empty = dir.filePath("empty.wav");
    QString garbage = dir.filePath("garbage.wav");

    Unplayable() {
        Write(empty, {});
        Write(garbage, QByteArray("\x13\x37 not a sound file at all \xff\xfe", 30).repeated(20));
    }
    QStringList Files() const { return {QString(), dir.filePath("missing.wav"), dir.path(), empty, garbage}; }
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

    const struct {
        const char* what;
        QString file;
    } cases[] = {
        {"no name", QString()},
        {"missing", files.dir.filePath("missing.wav")},
        {"a directory", files.dir.path()},
        {"empty", files.empty},
        {"garbage", files.garbage},
        {"fake header", fakeWave},
        {"real", kRealWave},
        {"real again", kRealWave},
        {"missing after real", files.dir.filePath("missing.wav")},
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
        QTest::qWait(50);  // let an asynchronous load or playback start, and fail, if it is going to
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
    QTest::qWait(50);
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

}  // namespace
}  // namespace velkaro
