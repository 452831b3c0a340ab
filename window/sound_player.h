#pragma once
// Plays the game's WAV sound files through the sound module (libvelkaro_sound.so beside the program),
// which this class loads on the first sound it has a playable file for: the program itself does not
// link Qt Multimedia, whose libraries would otherwise all be loaded before main().

#include <QObject>
#include <QString>
#include <memory>

namespace velkaro {

class SoundOutput;

// One sound at a time, in the background, never looped. Sound is a courtesy: whatever goes wrong
// (no such file, an empty or damaged file, no sound device at all, no sound module beside the
// program) the game goes on in silence and nothing is reported to the user. Only a regular file of
// at most kSoundFileLimit bytes (config/player_files.h) is played; a FIFO, a device, a directory
// or a larger file is silent, and is neither waited for nor read.
class SoundPlayer : public QObject {
    Q_OBJECT
public:
    // Looks for the sound module in the program's directory.
    explicit SoundPlayer(QObject* parent = nullptr);
    // Looks for the sound module in `moduleDirectory`, for a program that does not sit beside it.
    explicit SoundPlayer(const QString& moduleDirectory, QObject* parent = nullptr);
    ~SoundPlayer() override;

    // Starts `file` (a path to a WAV file) and returns without waiting for it to load or play. A sound
    // still playing from an earlier call is cut off, also when `file` turns out not to be playable.
    // The sound module is loaded by the first call whose file has a WAV header, not by the
    // constructor, to keep it out of the program's start-up; a module that will not load is tried
    // that once, and every call after it is silent.
    void Play(const QString& file);

    // The file of the latest Play call, playable or not; empty before the first call.
    const QString& LastRequested() const { return lastRequested_; }
    // The absolute path that the latest Play call handed to the sound module; empty when that call
    // was silent (no file with a WAV header, or no module).
    const QString& LastPlayed() const { return lastPlayed_; }
    // False while the latest sound is still loading in the background.
    bool Settled() const;

private:
    void LoadModule();

    QString moduleDirectory_;  // empty for the program's directory, asked for when the module is loaded
    bool moduleTried_ = false;
    std::unique_ptr<SoundOutput> output_;  // from the module; null until it is loaded, or if it could not be
    QString lastRequested_;
    QString lastPlayed_;
};

}  // namespace velkaro
