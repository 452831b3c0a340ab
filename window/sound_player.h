#pragma once
// Plays the game's WAV sound files through Qt Multimedia.

#include <QObject>
#include <QString>

class QSoundEffect;

namespace velkaro {

// One sound at a time, in the background, never looped. Sound is a courtesy: whatever goes wrong
// (no such file, an empty or damaged file, no sound device at all) the game goes on in silence and
// nothing is reported to the user.
class SoundPlayer : public QObject {
    Q_OBJECT
public:
    explicit SoundPlayer(QObject* parent = nullptr);
    ~SoundPlayer() override;

    // Starts `file` (a path to a WAV file) and returns without waiting for it to load or play. A sound
    // still playing from an earlier call is cut off, also when `file` turns out not to be playable.
    // The sound system is opened by the first call, not by the constructor, to keep it out of the
    // program's start-up.
    void Play(const QString& file);

    // The file of the latest Play call, playable or not; empty before the first call.
    const QString& LastRequested() const { return lastRequested_; }

private:
    QSoundEffect* effect_ = nullptr;  // made by the first Play that has a file and a device to play it on
    QString lastRequested_;
};

}  // namespace velkaro
