#include "records/game_lock.h"

namespace velkaro {

QString GameLockPath(const QString& recordsPath, qint64 game) {
    return recordsPath + QStringLiteral(".game-%1.lock").arg(game);
}

std::unique_ptr<QLockFile> TakeGameLock(const QString& recordsPath, qint64 game) {
    auto lock = std::make_unique<QLockFile>(GameLockPath(recordsPath, game));
    // A game may be played for hours: only a holder that is gone makes the lock stale, never its age.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) return nullptr;
    return lock;
}

std::optional<UnfinishedGame> TakeUnfinished(RecordStore& store) {
    const bool writable = store.CurrentAccess() == RecordStore::Access::Writable;
    for (const qint64 id : store.Unfinished()) {
        std::unique_ptr<QLockFile> lock;
        if (writable) {
            lock = TakeGameLock(store.Path(), id);
            if (!lock) continue;
        }
        const auto record = store.Load(id);
        auto saved = record ? SavedGameOfRecord(*record) : std::nullopt;
        // A record this program cannot read or play on is passed over, lock and all.
        if (!saved) continue;
        return UnfinishedGame{id, std::move(*saved), std::move(lock)};
    }
    return std::nullopt;
}

}  // namespace velkaro
