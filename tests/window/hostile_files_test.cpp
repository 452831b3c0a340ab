// The real window over files a player can point it at that are no ordinary small file: a FIFO
// nobody writes, /dev/zero behind a symlink, a directory, a very large file. Start-up and a throw
// must come back and the window answer again (its event loop runs); a watchdog ends the program
// when one blocks, and the time each took is printed.

#include "tests/support/hostile_files.h"

#include <QElapsedTimer>
#include <cstdio>
#include <string>

#include "config/player_files.h"
#include "tests/support/watchdog.h"
#include "tests/window/window_fixture.h"

namespace velkaro::testing {
namespace {

class HostileFilesTest : public WindowTest {
protected:
    // Whether the window's event loop runs: a timer posted now fires.
    static bool Answers() {
        bool answered = false;
        QTimer::singleShot(0, [&answered] { answered = true; });
        return QTest::qWaitFor([&answered] { return answered; }, 10000);
    }
};

TEST_F(HostileFilesTest, StartsWithTheDefaultsOverAConfigurationFileThatIsNoOrdinaryFile) {
    constexpr std::int64_t kLarge = 200 * kMiB;
    const auto files = MakeHostileFiles(dir_.path(), "Velkaro.ini", kLarge, "[Settings]\nRules=3\nSound=0\n");
    ASSERT_FALSE(files.empty());
    for (const auto& file : files) {
        SCOPED_TRACE(file.what);
        const PeakResidentGrowth memory;
        QElapsedTimer timer;
        timer.start();
        {
            const Watchdog watchdog(std::string("start-up over ") + file.what);
            StartAt(file.path);
            EXPECT_TRUE(Answers());
        }
        std::printf("%s: window up and answering after %lld ms, peak memory +%lld KB\n", file.what,
                    static_cast<long long>(timer.elapsed()), static_cast<long long>(memory.Bytes() / 1024));
        EXPECT_TRUE(Item("AmeRegler")->isChecked()) << "the default rule set";
        EXPECT_TRUE(Item("Ljud")->isChecked()) << "the default sound switch";
        if (file.large) {
            EXPECT_LT(memory.Bytes(), kLarge / 8) << "the file was read";
        }
        window_.reset();
    }
}

TEST_F(HostileFilesTest, AThrowWithASoundFileThatIsNoOrdinaryFileIsSilentAndAnswers) {
    const auto files = MakeHostileFiles(dir_.path(), "rolldice.wav", 2048 * kMiB, "RIFF\xff\xff\xff\x7fWAVE");
    ASSERT_FALSE(files.empty());
    for (const auto& file : files) {
        SCOPED_TRACE(file.what);
        Start(("[Sounds]\nSound1=" + file.path + "\n").toUtf8());
        const PeakResidentGrowth memory;
        QElapsedTimer timer;
        timer.start();
        {
            const Watchdog watchdog(std::string("a throw with ") + file.what);
            ThrowWith("12345");
            EXPECT_TRUE(Answers());
        }
        std::printf("%s: thrown and answering after %lld ms\n", file.what, static_cast<long long>(timer.elapsed()));
        EXPECT_EQ(Die(1)->accessibleName().isEmpty(), false);
        if (file.large) {
            EXPECT_LT(memory.Bytes(), kSoundFileLimit) << "the file was read";
        }
        window_.reset();
        QFile::remove(IniPath());
    }
}

}  // namespace
}  // namespace velkaro::testing
