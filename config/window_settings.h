#pragma once
// WindowSettings: what the window keeps of the configuration file beside the game's settings in
// GameState: the switches of its coach and Score Sheet, its zoom, the sound file of each of the
// game's sound events and the folder of the default sound files. The game never reads them;
// Configuration loads them with the game's settings and stores each where it changes.

#include <cstdint>
#include <string>

#include "config/zoom.h"
#include "game/checked_array.h"

namespace velkaro {

// One entry per SoundEvent (game/display.h), by its number.
template <typename T, TableName Name>
using PerSoundEvent = CheckedArray<T, 1, 5, Name>;

struct WindowSettings {
    bool CoachOn = false;
    bool ScoreSheetOn = false;
    // The zoom chosen in percent, one of kZoomSteps; the card may be drawn at a smaller step
    // (CardZoom, which alone changes it).
    std::int32_t Zoom = kActualSize;
    // The WAV file the window plays for each sound event.
    PerSoundEvent<std::string, "SoundFile"> SoundFile;
    std::string ProgramDir;  // the program's directory, with a trailing separator
};

}  // namespace velkaro
