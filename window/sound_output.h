#pragma once
// The boundary between SoundPlayer and the module that holds everything needing Qt Multimedia.
// Linking Qt Multimedia into the program maps some twenty more shared libraries before main() runs;
// behind this interface they are mapped on the first sound instead.

#include <QString>

class QObject;

namespace velkaro {

// A sound output that can play one file at a time, in the background. Implemented only in the module.
class SoundOutput {
public:
    virtual ~SoundOutput() = default;

    // Starts the WAV file at `absoluteWavPath` once and returns without waiting for it to load, cutting
    // off the sound before it. Does nothing when the machine has no sound device; a file the decoder
    // refuses fails in the background, unreported.
    virtual void Play(const QString& absoluteWavPath) = 0;

    // Cuts off the sound playing, if any.
    virtual void Stop() = 0;

    // False while the file of the latest Play is still loading in the background; true once it
    // plays, has failed, or when nothing was started.
    virtual bool Settled() const = 0;
};

// The module's one export, looked up by this name. The Qt objects the output makes are children of
// `parent`, so they live on its thread; the caller deletes the output before it deletes `parent`.
// Never returns null.
using CreateSoundOutputFunction = SoundOutput* (*)(QObject* parent);
inline constexpr char kCreateSoundOutputSymbol[] = "VelkaroCreateSoundOutput";

// The module's file: "libvelkaro_sound.so" on Linux; QLibrary adds the platform's prefix and suffix.
inline constexpr char kSoundModuleBaseName[] = "velkaro_sound";

}  // namespace velkaro
