// SoundPlayer on whatever sound system the test machine has, usually none: every kind of file must
// come back at once, record the request and never take the program down.

#include "window/sound_player.h"

#include <gtest/gtest.h>

#include <QAudioDevice>
#include <QElapsedTimer>
#include <QFile>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <cstdio>

namespace velkaro {
namespace {

const QString kRealWave = QStringLiteral(VELKARO_RESOURCES_DIR "/sounds/select.wav");

void Write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

TEST(SoundPlayerTest, OpensNoSoundSystemUntilTheFirstPlay) {
    SoundPlayer player;
    EXPECT_EQ(player.findChild<QSoundEffect*>(), nullptr);
    EXPECT_TRUE(player.LastRequested().isEmpty());
}

TEST(SoundPlayerTest, EveryKindOfFileReturnsAndIsRecorded) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString empty = dir.filePath("empty.wav");
    const QString garbage = dir.filePath("garbage.wav");
    const QString fakeWave = dir.filePath("fake.wav");  // a WAV header in front of nothing usable
    Write(empty, {});
    Write(garbage, QByteArray("\x13\x37 not a sound file at all \xff\xfe", 30).repeated(20));
    Write(fakeWave, QByteArray("RIFF\x04\x00\x00\x00WAVEjunkjunkjunk", 24));

    const struct {
        const char* what;
        QString file;
    } cases[] = {
        {"no name", QString()},
        {"missing", dir.filePath("missing.wav")},
        {"a directory", dir.path()},
        {"empty", empty},
        {"garbage", garbage},
        {"fake header", fakeWave},
        {"real", kRealWave},
        {"real again", kRealWave},
        {"missing after real", dir.filePath("missing.wav")},
    };
    SoundPlayer player;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QElapsedTimer timer;
        timer.start();
        player.Play(c.file);
        // A figure to read, not to assert on: a slow sound system shows up here.
        std::printf("Play(%s) returned after %lld ms\n", c.what, static_cast<long long>(timer.elapsed()));
        EXPECT_EQ(player.LastRequested(), c.file);
        QTest::qWait(50);  // let an asynchronous load or playback start, and fail, if it is going to
    }
}

TEST(SoundPlayerTest, WithoutADeviceOpensNoSoundSystem) {
    if (!QMediaDevices::defaultAudioOutput().isNull()) GTEST_SKIP() << "this machine has a sound device";
    SoundPlayer player;
    player.Play(kRealWave);
    EXPECT_EQ(player.findChild<QSoundEffect*>(), nullptr);
}

// Only where a sound device exists (a desktop, or a CI machine with a null sink): Qt's own decoder must
// accept each committed file, and each Play must replace the sound before it.
TEST(SoundPlayerTest, WithADeviceLoadsEachDefaultFileInTurn) {
    if (QMediaDevices::defaultAudioOutput().isNull()) GTEST_SKIP() << "no sound device";
    SoundPlayer player;
    for (const char* name : {"highscore.wav", "rolldice.wav", "select.wav", "unselect.wav", "yahtzee.wav"}) {
        SCOPED_TRACE(name);
        const QString file = QStringLiteral(VELKARO_RESOURCES_DIR "/sounds/") + name;
        player.Play(file);
        auto* effect = player.findChild<QSoundEffect*>();
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(player.findChildren<QSoundEffect*>().size(), 1) << "one sound at a time";
        EXPECT_EQ(effect->source(), QUrl::fromLocalFile(file));
        EXPECT_EQ(effect->loopCount(), 1);
        for (int i = 0; i < 200 && effect->status() == QSoundEffect::Loading; ++i) QTest::qWait(10);
        EXPECT_EQ(effect->status(), QSoundEffect::Ready);
    }
}

TEST(SoundPlayerTest, NothingPlayableOpensNoSoundSystem) {
    SoundPlayer player;
    player.Play(QStringLiteral("/no/such/dir/rolldice.wav"));
    player.Play(QString());
    EXPECT_EQ(player.findChild<QSoundEffect*>(), nullptr);
}

}  // namespace
}  // namespace velkaro
