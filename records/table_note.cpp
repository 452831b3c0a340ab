/*
 * Stores one small text note per game in a file beside the records, and reads it back or removes
 * it. Writer and reader share the path function and the same two field checks, so neither accepts
 * a field the other refuses. The fields are told apart only by their line, which works because the
 * checks let no line break through.
 */
#include "records/table_note.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>

namespace velkaro {
namespace {

// The longest valid note stays below this: three addresses of 256 UTF-16 units and a label of 64,
// at up to 3 UTF-8 bytes each, make 2496 bytes, plus 20 for the first line and the line breaks.
constexpr qint64 kMostBytes = 4096;
constexpr char kFirstLine[] = "velkaro table 1";

// A bare address as the server gives it: one '@', no resource, no space or control character.
bool BareAddress(const QString& text) {
    if (text.isEmpty() || text.size() > 256 || text.count(QLatin1Char('@')) != 1 || text.startsWith(QLatin1Char('@')) ||
        text.endsWith(QLatin1Char('@')))
        return false;
    for (const QChar c : text)
        if (c.unicode() <= ' ' || c.unicode() == 0x7f || c == QLatin1Char('/')) return false;
    return true;
}

// An empty label passes, unlike an empty address.
bool Label(const QString& text) {
    if (text.size() > 64) return false;
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format) return false;
    return true;
}

}  // namespace

QString TableNotePath(const QString& recordsPath, qint64 game) {
    return recordsPath + QStringLiteral(".table-%1").arg(game);
}

bool WriteTableNote(const QString& recordsPath, qint64 game, const TableNote& note) {
    if (!BareAddress(note.room) || !BareAddress(note.host) || !BareAddress(note.self) || !Label(note.hostLabel))
        return false;
    QSaveFile file(TableNotePath(recordsPath, game));
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QString text =
        QStringList{QString::fromLatin1(kFirstLine), note.room, note.host, note.self, note.hostLabel}.join(
            QLatin1Char('\n')) +
        QLatin1Char('\n');
    // The result needs no check here: QSaveFile remembers a failed write, and commit() then
    // returns false and leaves an earlier note in place.
    file.write(text.toUtf8());
    return file.commit();
}

std::optional<TableNote> ReadTableNote(const QString& recordsPath, qint64 game) {
    QFile file(TableNotePath(recordsPath, game));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    // One byte beyond the limit is asked for, so that a longer file shows itself without being
    // read whole.
    const QByteArray bytes = file.read(kMostBytes + 1);
    if (bytes.size() > kMostBytes) return std::nullopt;
    const QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    // Five lines each ending in a line break split into six pieces, the last empty; a note cut
    // short fails this.
    if (lines.size() != 6 || lines[0] != QLatin1String(kFirstLine) || !lines[5].isEmpty()) return std::nullopt;
    TableNote note{lines[1], lines[2], lines[3], lines[4]};
    if (!BareAddress(note.room) || !BareAddress(note.host) || !BareAddress(note.self) || !Label(note.hostLabel))
        return std::nullopt;
    return note;
}

void RemoveTableNote(const QString& recordsPath, qint64 game) { QFile::remove(TableNotePath(recordsPath, game)); }

}  // namespace velkaro
