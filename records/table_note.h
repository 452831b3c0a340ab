#pragma once
// The note beside an unfinished game's record that the game was a table's game, played online:
// what this machine needs to go back to that table after its program was gone (killed, crashed,
// the computer restarted). It is a small file beside the records, `games.sqlite.table-<id>`,
// readable by its owner only, written when the record of the table's game begins and removed
// when the game ends or this machine leaves the table.
//
// It holds no secret: the room is members-only, so its name lets no one else in; the password
// stays in the keyring; and a machine back at a table deals with a new hash chain (its rejoin
// names the new chain's anchor), so the old chain's secret is never needed and never written.

#include <QString>
#include <optional>

namespace velkaro {

struct TableNote {
    QString room;       // the table's room, a bare address
    QString host;       // the host's bare address
    QString self;       // the account this machine sat at the table with
    QString hostLabel;  // how the host's seats are named ("Anna"), for the question
    friend bool operator==(const TableNote&, const TableNote&) = default;
};

// The note's file for `game` in the records file `recordsPath`.
QString TableNotePath(const QString& recordsPath, qint64 game);

// Writes the note (replacing one before); false when the file cannot be written.
bool WriteTableNote(const QString& recordsPath, qint64 game, const TableNote& note);
// The note of `game`, or nothing when there is none or it is not a note of this program (the
// addresses are checked to be bare addresses).
std::optional<TableNote> ReadTableNote(const QString& recordsPath, qint64 game);
void RemoveTableNote(const QString& recordsPath, qint64 game);

}  // namespace velkaro
