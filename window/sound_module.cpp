// The sound module, libvelkaro_sound.so: SoundOutput on QSoundEffect. The only code that links Qt Multimedia;
// SoundPlayer loads it on the first sound it has a playable file for.

#include <QAudioDevice>
#include <QMediaDevices>
#include <QObject>
#include <QPointer>
#include <QSoundEffect>
#include <QUrl>
#include <type_traits>

#include "window/sound_output.h"

namespace velkaro {
namespace {

// One effect, made on the first Play that has a device and reused after, so that a new sound always
// replaces the one before it.
class EffectOutput final : public SoundOutput {
public:
    explicit EffectOutput(QObject* parent) : parent_(parent) {}
    ~EffectOutput() override { delete effect_; }

    void Play(const QString& absoluteWavPath) override {
        Stop();
        // Without an output device (a server, a CI machine) QSoundEffect would only complain. The
        // device is asked for on every call: one plugged in or switched after the first sound is used.
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull()) return;
        if (effect_ == nullptr) {
            effect_ = new QSoundEffect(device, parent_);
        } else if (effect_->audioDevice() != device) {
            effect_->setAudioDevice(device);
        }
        effect_->setLoopCount(1);
        // Loading is asynchronous; play() before the file has loaded starts it as soon as it has.
        effect_->setSource(QUrl::fromLocalFile(absoluteWavPath));
        effect_->play();
    }

    void Stop() override {
        if (effect_ != nullptr) effect_->stop();
    }

    bool Settled() const override { return effect_ == nullptr || effect_->status() != QSoundEffect::Loading; }

private:
    QObject* parent_;
    // A guarded pointer: should `parent` go first after all, its children, the effect among them,
    // go with it, and the destructor must not delete the effect a second time.
    QPointer<QSoundEffect> effect_;
};

}  // namespace
}  // namespace velkaro

extern "C" Q_DECL_EXPORT velkaro::SoundOutput* VelkaroCreateSoundOutput(QObject* parent) {
    return new velkaro::EffectOutput(parent);
}

static_assert(std::is_same_v<decltype(&VelkaroCreateSoundOutput), velkaro::CreateSoundOutputFunction>,
              "the export and the type SoundPlayer resolves it as must agree");
