#include "window/sound_player.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include "config/player_files.h"
#include "window/sound_output.h"

namespace velkaro {
namespace {

// QSoundEffect warns on stderr about every file it cannot decode. Looking at the header first keeps
// a missing, empty or foreign file quiet, and keeps the module unloaded for a file that cannot play;
// a file that only pretends to be WAV is left to the decoder. Only a regular file within the bound is
// looked at: the decoder reads a file whole, and a FIFO would hold the window on the open.
bool LooksLikeWave(const QString& file) {
    PlayerFile f(file, kSoundFileLimit);
    if (!f.IsOpen()) return false;
    const QByteArray header = f.Read(12);
    return header.size() == 12 && header.startsWith("RIFF") && header.endsWith("WAVE");
}

}  // namespace

SoundPlayer::SoundPlayer(QObject* parent) : QObject(parent) {}

SoundPlayer::SoundPlayer(const QString& moduleDirectory, QObject* parent)
    : QObject(parent), moduleDirectory_(moduleDirectory) {}

// The output goes before QObject's destructor deletes the children it made.
SoundPlayer::~SoundPlayer() = default;

void SoundPlayer::Play(const QString& file) {
    lastRequested_ = file;
    lastPlayed_.clear();
    if (output_ != nullptr) output_->Stop();
    if (!LooksLikeWave(file)) return;
    if (!moduleTried_) LoadModule();
    if (output_ == nullptr) return;
    lastPlayed_ = QFileInfo(file).absoluteFilePath();
    output_->Play(lastPlayed_);
}

bool SoundPlayer::Settled() const { return output_ == nullptr || output_->Settled(); }

void SoundPlayer::LoadModule() {
    moduleTried_ = true;
    const QString dir = moduleDirectory_.isEmpty() ? QCoreApplication::applicationDirPath() : moduleDirectory_;
    QLibrary module(QDir(dir).filePath(QString::fromLatin1(kSoundModuleBaseName)));
    // Never unloaded, also not when Qt cleans up its libraries at exit: Qt Multimedia keeps threads and
    // global objects of its own that must not outlive their code.
    module.setLoadHints(QLibrary::PreventUnloadHint);
    const auto create = reinterpret_cast<CreateSoundOutputFunction>(module.resolve(kCreateSoundOutputSymbol));
    if (create != nullptr) output_.reset(create(this));
}

}  // namespace velkaro
