// The sound module as SoundPlayer drives it, looked at through the QSoundEffect it makes. This program
// links Qt Multimedia to look, and to ask for itself whether the machine has a sound device.

#include <gtest/gtest.h>

#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QTest>
#include <QUrl>

#include "window/sound_player.h"

namespace velkaro {
namespace {

const QString kRealWave = QStringLiteral(VELKARO_RESOURCES_DIR "/sounds/select.wav");
const QString kModuleDir = QStringLiteral(VELKARO_SOUND_MODULE_DIR);

TEST(SoundModuleTest, WithoutADeviceOpensNoSoundSystem) {
    if (!QMediaDevices::defaultAudioOutput().isNull()) GTEST_SKIP() << "this machine has a sound device";
    SoundPlayer player(kModuleDir);
    player.Play(kRealWave);
    EXPECT_EQ(player.findChild<QSoundEffect*>(), nullptr);
}

// Only where a sound device exists (a desktop, or a CI machine with a null sink): Qt's own decoder must
// accept each committed file, and each Play must replace the sound before it.
TEST(SoundModuleTest, WithADeviceLoadsEachDefaultFileInTurn) {
    if (QMediaDevices::defaultAudioOutput().isNull()) GTEST_SKIP() << "no sound device";
    SoundPlayer player(kModuleDir);
    for (const char* name : {"highscore.wav", "rolldice.wav", "select.wav", "unselect.wav", "yahtzee.wav"}) {
        SCOPED_TRACE(name);
        const QString file = QStringLiteral(VELKARO_RESOURCES_DIR "/sounds/") + name;
        player.Play(file);
        auto* effect = player.findChild<QSoundEffect*>();
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(player.findChildren<QSoundEffect*>().size(), 1) << "one sound at a time";
        EXPECT_EQ(effect->source(), QUrl::fromLocalFile(file));
        EXPECT_EQ(effect->loopCount(), 1);
        // Loading ends on its own; the bound only guards against a hang.
        EXPECT_TRUE(QTest::qWaitFor([effect] { return effect->status() != QSoundEffect::Loading; }, 60'000));
        EXPECT_EQ(effect->status(), QSoundEffect::Ready);
    }
}

TEST(SoundModuleTest, NothingPlayableOpensNoSoundSystem) {
    SoundPlayer player(kModuleDir);
    player.Play(QStringLiteral("/no/such/dir/rolldice.wav"));
    player.Play(QString());
    EXPECT_EQ(player.findChild<QSoundEffect*>(), nullptr);
}

}  // namespace
}  // namespace velkaro
