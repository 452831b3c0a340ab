#pragma once
// TSettings, the settings dialog: the hint switch, the computer seats' speed and the WAV file of
// each of the five sound events. Made once and reused; every opening refills the controls from
// GameState and WindowSettings, and OK stores them there and in the configuration file.

#include <QDialog>
#include <QString>
#include <array>
#include <functional>

#include "config/configuration.h"
#include "config/window_settings.h"
#include "game/game_state.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;

namespace velkaro {

class TSettings : public QDialog {
    Q_OBJECT
public:
    // The file dialog behind the "..." buttons: the full path of the chosen file, or an empty
    // text when the user cancelled.
    using SoundFileChooser = std::function<QString()>;

    // `state` (the hint switch, the speed), `window` (the sound files, the program's folder) and
    // `configuration` must outlive the dialog. Run it with exec(): OK stores, Cancel, Escape and
    // the close box change nothing.
    TSettings(GameState& state, WindowSettings& window, Configuration& configuration, QWidget* parent = nullptr);

    // Replaces the file dialog (OpenSound, a QFileDialog for existing "Wave files (*.wav)").
    void SetSoundFileChooser(SoundFileChooser chooser);

    // The controls, by their names.
    QTabWidget* SettingTabs;
    QWidget* GameSettings;
    QCheckBox* Hints;
    QLabel* SpeedLabel;
    QComboBox* ComputerSpeed;  // the speeds in their order: Slow, Normal, Fast, Instant
    QWidget* SoundSettings;
    QLabel *ThrowLabel, *SelectLabel, *UnselectLabel, *HighscoreLabel, *YahtzeeLabel;
    QLineEdit *ThrowEdit, *SelectEdit, *UnselectEdit, *HighscoreEdit, *YahtzeeEdit;
    QPushButton *ThrowButton, *SelectButton, *UnselectButton, *HighscoreButton, *YahtzeeButton;
    QPushButton* Ok;
    QPushButton* Cancel;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void OpenWaveFile();  // all five "..." buttons; the row is the sender's
    void OkClick();
    void CancelClick();
    QString RunOpenSound();
    // Where the file dialog opens for a row whose box holds `boxText`: the folder of that file
    // when it exists, else the program's folder (where the default sounds are).
    QString StartFolder(const QString& boxText) const;

    // Row i is SoundFile[i + 1].
    std::array<QLineEdit*, 5> Edits() const;
    std::array<QPushButton*, 5> Buttons() const;

    GameState& state_;
    WindowSettings& window_;
    Configuration& configuration_;
    SoundFileChooser OpenSound;
    QString startFolder_;  // for the file dialog that OpenWaveFile is about to run
};

}  // namespace velkaro
