#include "window/sound_player.h"

#include <QAudioDevice>
#include <QFile>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

namespace velkaro {
namespace {

// QSoundEffect warns on stderr about every file it cannot decode. Looking at the header first keeps
// a missing, empty or foreign file quiet; a file that only pretends to be WAV is left to the decoder.
bool LooksLikeWave(const QString& file) {
    if (file.isEmpty()) return false;  // QFile would say so on stderr
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray header = f.read(12);
    return header.size() == 12 && header.startsWith("RIFF") && header.endsWith("WAVE");
}

}  // namespace

SoundPlayer::SoundPlayer(QObject* parent) : QObject(parent) {}

SoundPlayer::~SoundPlayer() = default;

void SoundPlayer::Play(const QString& file) {
    lastRequested_ = file;
    if (effect_ != nullptr) effect_->stop();
    if (!LooksLikeWave(file)) return;

    // Without an output device (a server, a CI machine) QSoundEffect would only complain.
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) return;
    if (effect_ == nullptr) {
        effect_ = new QSoundEffect(device, this);
    } else if (effect_->audioDevice() != device) {
        effect_->setAudioDevice(device);
    }
    effect_->setLoopCount(1);
    // Loading is asynchronous; play() before the file has loaded starts it as soon as it has.
    effect_->setSource(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()));
    effect_->play();
}

}  // namespace velkaro
