// The default sound files and the help file: what is committed, and the copies the build puts
// beside the program, where the game looks for them.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

const char* const kSoundFiles[] = {"rolldice.wav", "select.wav", "unselect.wav", "highscore.wav", "yahtzee.wav"};

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

struct WaveInfo {
    QString error;  // empty when the file is a usable PCM WAV file
    int format = 0, channels = 0, sampleRate = 0, bitsPerSample = 0;
    double seconds = 0.0;
    int peak = 0;  // largest absolute sample value
};

// Little-endian numbers at `at`, byte by byte (the caller checks that they lie in `b`).
std::uint32_t Bytes(const QByteArray& b, qsizetype at, int count) {
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(b[at + i]);
    return value;
}
std::uint32_t U32(const QByteArray& b, qsizetype at) { return Bytes(b, at, 4); }
std::uint16_t U16(const QByteArray& b, qsizetype at) { return static_cast<std::uint16_t>(Bytes(b, at, 2)); }

// Walks the RIFF chunks rather than assuming the 44-byte canonical header, so that a file rewritten by
// an editor that adds chunks still passes.
WaveInfo ReadWave(const QByteArray& b) {
    WaveInfo w;
    if (b.size() < 12 || !b.startsWith("RIFF") || b.mid(8, 4) != "WAVE") {
        w.error = "no RIFF/WAVE header";
        return w;
    }
    if (U32(b, 4) + 8 != static_cast<std::uint32_t>(b.size())) w.error = "RIFF size does not match the file size";
    bool haveFmt = false;
    for (qsizetype at = 12; at + 8 <= b.size();) {
        const QByteArray id = b.mid(at, 4);
        const std::uint32_t size = U32(b, at + 4);
        const qsizetype body = at + 8;
        if (static_cast<std::uint64_t>(body) + size > static_cast<std::uint64_t>(b.size())) {
            w.error = "chunk " + QString::fromLatin1(id) + " runs past the end";
            return w;
        }
        if (id == "fmt " && size >= 16) {
            haveFmt = true;
            w.format = U16(b, body);
            w.channels = U16(b, body + 2);
            w.sampleRate = static_cast<int>(U32(b, body + 4));
            w.bitsPerSample = U16(b, body + 14);
        } else if (id == "data") {
            if (!haveFmt || w.bitsPerSample != 16 || w.channels != 1) {
                w.error = "data before a 16-bit mono fmt chunk";
                return w;
            }
            for (qsizetype i = body; i + 1 < body + size; i += 2) {
                w.peak = std::max(w.peak, std::abs(static_cast<int>(static_cast<std::int16_t>(U16(b, i)))));
            }
            w.seconds = static_cast<double>(size) / 2.0 / w.sampleRate;
        }
        at = body + size + (size & 1);
    }
    if (!haveFmt) w.error = "no fmt chunk";
    return w;
}

TEST(SoundFilesTest, CommittedFilesAreShortQuietPcmMono) {
    for (const char* name : kSoundFiles) {
        SCOPED_TRACE(name);
        const QByteArray bytes = ReadAll(QStringLiteral(VELKARO_RESOURCES_DIR "/sounds/") + name);
        ASSERT_FALSE(bytes.isEmpty());
        const WaveInfo w = ReadWave(bytes);
        EXPECT_EQ(w.error.toStdString(), "");
        EXPECT_EQ(w.format, 1) << "PCM";
        EXPECT_EQ(w.channels, 1);
        EXPECT_EQ(w.bitsPerSample, 16);
        EXPECT_TRUE(w.sampleRate == 22050 || w.sampleRate == 44100) << w.sampleRate;
        EXPECT_GT(w.seconds, 0.03);
        EXPECT_LT(w.seconds, 2.0);
        // Audible, yet with headroom: a sample at full scale would mean the sound was clipped.
        EXPECT_GT(w.peak, 32767 / 4);
        EXPECT_LT(w.peak, 32767 * 9 / 10);
    }
}

TEST(SoundFilesTest, SelectAndUnselectDiffer) {
    EXPECT_NE(ReadAll(QStringLiteral(VELKARO_RESOURCES_DIR "/sounds/select.wav")),
              ReadAll(QStringLiteral(VELKARO_RESOURCES_DIR "/sounds/unselect.wav")));
}

TEST(SoundFilesTest, BuildPutsTheFilesBesideTheProgram) {
    QStringList names;
    for (const char* name : kSoundFiles) names << QString::fromLatin1("sounds/") + name;
    names << QStringLiteral("help/Velkaro.hlp") << QStringLiteral("help/Velkaro_sv.hlp")
          << QStringLiteral("help/Velkaro_de.hlp");
    for (const QString& relative : names) {
        SCOPED_TRACE(relative.toStdString());
        const QString name = relative.section(QLatin1Char('/'), 1);
        const QByteArray copy = ReadAll(QStringLiteral(VELKARO_PROGRAM_DIR "/") + name);
        ASSERT_FALSE(copy.isEmpty()) << "missing beside the program";
        EXPECT_EQ(copy, ReadAll(QStringLiteral(VELKARO_RESOURCES_DIR "/") + relative)) << "stale copy";
    }
}

}  // namespace
