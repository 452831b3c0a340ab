// The note beside the record of a table's game: written and read back, readable by its owner
// only, and anything that is not such a note (a damaged or foreign file, a line break in a name,
// a path in place of an address) is no note at all.

#include "records/table_note.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace velkaro {
namespace {

// Writes a note through the public functions and reads it back, then tries what must be refused
// from both sides. Writing has to turn down a note with a bad field, and reading has to turn down
// a bad file, which the second test plants as raw bytes at the path the functions use. The note's
// path is the record file's path with the game's number appended, so two games never share a note.
TEST(TableNote, IsWrittenForItsOwnerAloneAndReadBack) {
    QTemporaryDir dir;
    const QString records = dir.filePath(QStringLiteral("games.sqlite"));
    const TableNote note{QStringLiteral("t5k2@conference.localhost"), QStringLiteral("anna@localhost"),
                         QStringLiteral("bo@localhost"), QStringLiteral("Anna")};
    EXPECT_FALSE(ReadTableNote(records, 7));
    ASSERT_TRUE(WriteTableNote(records, 7, note));
    EXPECT_EQ(TableNotePath(records, 7), records + QStringLiteral(".table-7"));
    EXPECT_EQ(ReadTableNote(records, 7), note);
    EXPECT_FALSE(ReadTableNote(records, 8)) << "a note belongs to one game";
    // Only the read bits of group and others are looked at; the owner's own bits are left open.
    EXPECT_EQ(QFile(TableNotePath(records, 7)).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
              QFileDevice::Permissions{});
    RemoveTableNote(records, 7);
    EXPECT_FALSE(ReadTableNote(records, 7));
}

TEST(TableNote, AnythingElseIsNoNote) {
    QTemporaryDir dir;
    const QString records = dir.filePath(QStringLiteral("games.sqlite"));
    const TableNote good{QStringLiteral("t@conference.x"), QStringLiteral("a@x"), QStringLiteral("b@x"),
                         QStringLiteral("Anna")};
    // Each note differs from the good one in a single field: a path for the room, an address with
    // a resource, an empty address, and a label whose line break would spill into a line of its
    // own.
    for (const TableNote& bad : {TableNote{QStringLiteral("../../etc/passwd"), good.host, good.self, good.hostLabel},
                                 TableNote{good.room, QStringLiteral("a@x/res"), good.self, good.hostLabel},
                                 TableNote{good.room, good.host, QString(), good.hostLabel},
                                 TableNote{good.room, good.host, good.self, QStringLiteral("Anna\nb@x")}})
        EXPECT_FALSE(WriteTableNote(records, 1, bad)) << bad.room.toStdString() << " " << bad.hostLabel.toStdString();
    EXPECT_FALSE(ReadTableNote(records, 1));
    // Replaces the whole note file with the given bytes and reads it as a note. The file is closed
    // first, so the bytes are on disk when they are read.
    const auto planted = [&](const QByteArray& bytes) {
        QFile file(TableNotePath(records, 1));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        return ReadTableNote(records, 1);
    };
    // The accepted form: a heading with the version, then room, host, own address and host label,
    // a line each. It shows that the refusals below come from their one change and not from the
    // way the file is planted.
    EXPECT_TRUE(planted("velkaro table 1\nt@conference.x\na@x\nb@x\nAnna\n"));
    EXPECT_FALSE(planted("velkaro table 2\nt@conference.x\na@x\nb@x\nAnna\n")) << "another version";
    EXPECT_FALSE(planted("velkaro table 1\nt@conference.x\na@x\nb@x\n")) << "cut short";
    EXPECT_FALSE(planted("velkaro table 1\nt@conference.x\na x@x\nb@x\nAnna\n")) << "no address";
    EXPECT_FALSE(planted("velkaro table 1\nt@conference.x\na@x\nb@x\nAnna\nmore\n")) << "a line too many";
    EXPECT_FALSE(planted(QByteArray(5000, 'x'))) << "too long";
}

}  // namespace
}  // namespace velkaro
