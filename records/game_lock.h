#pragma once
// Which running program plays an unfinished game: the one holding the game's lock file beside the
// records file, `games.sqlite.game-<id>.lock`. A program takes the lock when it begins or resumes
// the game's record and while it offers the game back, and gives it up when the game ends, is
// discarded or left behind, or the program ends. A lock left by a program that is gone (killed,
// crashed) is taken over: QLockFile stores the holder's pid and host and finds it stale.

#include <QLockFile>
#include <QString>
#include <memory>
#include <optional>

#include "game/saved_game.h"
#include "records/record_store.h"

namespace velkaro {

// The lock file of `game` in the records file `recordsPath`.
QString GameLockPath(const QString& recordsPath, qint64 game);

// The lock of `game`, taken at once, or null when another running program holds it (or the lock
// file cannot be made).
std::unique_ptr<QLockFile> TakeGameLock(const QString& recordsPath, qint64 game);

struct UnfinishedGame {
    qint64 id = 0;
    SavedGame saved;
    // Held for as long as the game is offered and played; null when the store is read-only, since
    // nothing is written to it then.
    std::unique_ptr<QLockFile> lock;
};

// The unfinished game written last that no running program plays and that play can reach, with
// its lock taken; empty when there is none. A record that cannot be read or played on (a seat kind
// of a later program, a record no play leaves) is passed over for the next older one.
std::optional<UnfinishedGame> TakeUnfinished(RecordStore& store);

}  // namespace velkaro
