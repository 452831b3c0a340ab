/*
 * Lets the user change the hint switch, the computer seats' speed and five sound file names on two
 * tab pages. Each opening copies the current values from the shared game state and window settings
 * into the controls, and only Ok copies them back and stores them, so a cancelled edit leaves no
 * trace. The five sound rows keep one order everywhere: the table in the constructor, Edits(),
 * Buttons() and SoundFile[1] to SoundFile[5] must agree. The row buttons share one slot, which
 * notes a start folder before it calls the replaceable file chooser.
 */
#include "dialogs/yat_settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTabWidget>
#include <QValidator>
#include <algorithm>

#include "dialogs/button_row.h"
#include "dialogs/messages.h"
#include "dialogs/placement.h"
#include "dialogs/whole_box_click.h"

namespace velkaro {
namespace {

// Steps of 29 or 30 pixels leave 5 or 6 between the 24-pixel-high boxes; the last row ends at 145.
constexpr int kRowTops[5] = {4, 33, 63, 92, 121};
// A box is 249 wide, so it ends at 321, three pixels before its button; the labels stop three
// pixels before the box.
constexpr int kEditLeft = 72;
constexpr int kLabelRight = 69;  // labels end here, right-aligned
constexpr int kButtonLeft = 324;
constexpr int kSpeedTop = 33;  // on the Game page, the second row's top

// A file name is one line of the configuration file, where a line break or a NUL would be stored
// as a space and the sound be lost after the next start: the boxes do not take them, typed or
// pasted. A paste that holds one is refused whole.
class FileNameValidator : public QValidator {
public:
    using QValidator::QValidator;
    // Invalid makes the line edit drop the change. An empty text is Acceptable, so a sound's box
    // can be cleared.
    State validate(QString& input, int&) const override {
        for (QChar c : input) {
            if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar(0)) return Invalid;
        }
        return Acceptable;
    }
};

// Returns the pointer with its own type, so that a widget can be made, named and assigned in one
// expression.
template <typename W>
W* Named(W* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

}  // namespace

// The three references are kept, not copied, so what they refer to must outlive the dialog.
TSettings::TSettings(GameState& state, WindowSettings& window, Configuration& configuration, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      state_(state),
      window_(window),
      configuration_(configuration),
      OpenSound([this] { return RunOpenSound(); }) {
    setObjectName(QStringLiteral("Settings"));
    setWindowTitle(tr("Settings"));
    setFixedSize(368, 238);

    SettingTabs = Named(new QTabWidget(this), "SettingTabs");
    SettingTabs->setGeometry(8, 4, 353, 201);

    // Made without a parent: addTab below hands the page to the tab widget, which then owns it.
    GameSettings = Named(new QWidget, "GameSettings");
    Hints = Named(new QCheckBox(tr("Hints"), GameSettings), "Hints");
    // 65 pixels is too narrow for the caption in some fonts; never cut it.
    Hints->setGeometry(8, 8, std::max(65, Hints->sizeHint().width()), 17);
    TakeClicksInWholeBox(Hints);
    // The computer seats' speed, one row below the hint switch, as the rows of the sound page
    // stand; the page has room for it, so the dialog keeps its size.
    ComputerSpeed = Named(new QComboBox(GameSettings), "ComputerSpeed");
    // The order must follow the enum's values, because FormShow and OkClick cast between index and
    // speed: index 2 is "Fast".
    for (const char* speed : {QT_TR_NOOP("Slow"), QT_TR_NOOP("Normal"), QT_TR_NOOP("Fast"), QT_TR_NOOP("Instant")})
        ComputerSpeed->addItem(tr(speed));
    SpeedLabel = Named(new QLabel(tr("Computer speed"), GameSettings), "SpeedLabel");
    SpeedLabel->setBuddy(ComputerSpeed);
    const int speedLabelWidth = SpeedLabel->sizeHint().width();
    SpeedLabel->setGeometry(8, kSpeedTop + 4, speedLabelWidth, 20);
    // The list starts 6 pixels after the measured caption, so a longer translation pushes it
    // right: a caption 90 wide puts it at 104.
    ComputerSpeed->setGeometry(8 + speedLabelWidth + 6, kSpeedTop, ComputerSpeed->sizeHint().width(), 24);
    SettingTabs->addTab(GameSettings, tr("Game"));

    SoundSettings = Named(new QWidget, "SoundSettings");
    // The references bind to the dialog's own pointers, so assigning row.edit in the loop sets
    // ThrowEdit and its fellows, even through a const Row.
    struct Row {
        QLabel*& label;
        QLineEdit*& edit;
        QPushButton*& button;
        const char* name;
        const char* caption;
    };
    const Row rows[5] = {
        {ThrowLabel, ThrowEdit, ThrowButton, "Throw", QT_TR_NOOP("Throw")},
        {SelectLabel, SelectEdit, SelectButton, "Select", QT_TR_NOOP("Select")},
        {UnselectLabel, UnselectEdit, UnselectButton, "Unselect", QT_TR_NOOP("Unselect")},
        {HighscoreLabel, HighscoreEdit, HighscoreButton, "Highscore", QT_TR_NOOP("High Score")},
        {YahtzeeLabel, YahtzeeEdit, YahtzeeButton, "Yahtzee", QT_TR_NOOP("Yahtzee")},
    };
    QFont buttonFont = font();
    buttonFont.setPixelSize(17);
    for (int i = 0; i < 5; ++i) {
        const Row& row = rows[i];
        const QString name = QString::fromLatin1(row.name);
        const int top = kRowTops[i];
        const QString caption = tr(row.caption);

        row.edit = new QLineEdit(SoundSettings);
        row.edit->setObjectName(name + "Edit");
        row.edit->setGeometry(kEditLeft, top, 249, 24);
        row.edit->setValidator(new FileNameValidator(row.edit));
        row.edit->setAccessibleName(tr("%1 sound file").arg(caption));

        row.label = new QLabel(caption, SoundSettings);
        row.label->setObjectName(name + "Label");
        row.label->setAlignment(Qt::AlignRight | Qt::AlignTop);
        row.label->setGeometry(0, top + 4, kLabelRight, 20);
        row.label->setBuddy(row.edit);

        row.button = new QPushButton(QStringLiteral("..."), SoundSettings);
        row.button->setObjectName(name + "Button");
        row.button->setFont(buttonFont);
        row.button->setGeometry(kButtonLeft, top, 20, 24);
        row.button->setAccessibleName(tr("Choose the %1 sound file").arg(caption));
        // All five buttons lead to the same slot, which finds the row from sender().
        connect(row.button, &QPushButton::clicked, this, &TSettings::OpenWaveFile);
    }
    SettingTabs->addTab(SoundSettings, tr("Sound"));
    SettingTabs->setCurrentWidget(GameSettings);

    Ok = Named(new QPushButton(tr("Ok"), this), "Ok");
    Ok->setGeometry(200, 210, 75, 25);
    Ok->setDefault(true);
    connect(Ok, &QPushButton::clicked, this, &TSettings::OkClick);

    Cancel = Named(new QPushButton(tr("Cancel"), this), "Cancel");
    Cancel->setGeometry(286, 210, 75, 25);
    connect(Cancel, &QPushButton::clicked, this, &TSettings::CancelClick);
    FitButtonRow({Ok, Cancel});
}

// The folder of the named file is used even when the file itself is gone: "/a/b.wav" gives "/a" as
// long as that exists. Otherwise it is ProgramDir, or the executable's folder when that is empty.
QString TSettings::StartFolder(const QString& boxText) const {
    if (!boxText.isEmpty()) {
        const QDir folder = QFileInfo(boxText).absoluteDir();
        if (folder.exists()) return folder.absolutePath();
    }
    const QString program = QString::fromStdString(window_.ProgramDir);
    return program.isEmpty() ? QCoreApplication::applicationDirPath() : QDir(program).absolutePath();
}

// Takes the place of RunOpenSound altogether; the chooser gets no start folder passed to it.
void TSettings::SetSoundFileChooser(SoundFileChooser chooser) { OpenSound = std::move(chooser); }

void TSettings::showEvent(QShowEvent* event) {
    // A spontaneous show is the window system restoring the dialog; what was typed stays.
    if (!event->spontaneous()) {
        CentreOnScreen(this);
        FormShow();
    }
    QDialog::showEvent(event);
}

std::array<QLineEdit*, 5> TSettings::Edits() const {
    return {ThrowEdit, SelectEdit, UnselectEdit, HighscoreEdit, YahtzeeEdit};
}

std::array<QPushButton*, 5> TSettings::Buttons() const {
    return {ThrowButton, SelectButton, UnselectButton, HighscoreButton, YahtzeeButton};
}

// Runs at every opening, which also discards what a cancelled visit left in the boxes. SoundFile
// is used from index 1, so box 0 shows SoundFile[1].
void TSettings::FormShow() {
    const auto edits = Edits();
    for (int i = 0; i < 5; ++i) edits[i]->setText(QString::fromStdString(window_.SoundFile[i + 1]));
    Hints->setChecked(state_.HintsOn);
    ComputerSpeed->setCurrentIndex(static_cast<int>(state_.Speed));
}

void TSettings::OpenWaveFile() {
    const auto buttons = Buttons();
    const auto row = std::find(buttons.begin(), buttons.end(), sender());
    // A call that comes from none of the five buttons ends here, before the position is used as an
    // index.
    if (row == buttons.end()) return;
    // Must be set before OpenSound(), since RunOpenSound reads it. The third button is position 2,
    // hence UnselectEdit.
    startFolder_ = StartFolder(Edits()[row - buttons.begin()]->text());
    const QString chosen = OpenSound();
    // An empty result means nothing was chosen, and the box keeps its text. A choice changes only
    // the box; the settings wait for Ok.
    if (!chosen.isEmpty()) Edits()[row - buttons.begin()]->setText(chosen);
}

void TSettings::OkClick() {
    const auto edits = Edits();
    for (int i = 0; i < 5; ++i) window_.SoundFile[i + 1] = edits[i]->text().toStdString();
    state_.HintsOn = Hints->isChecked();
    // The enum needs its namespace here, because the combo box member of the same name hides it.
    state_.Speed = static_cast<velkaro::ComputerSpeed>(ComputerSpeed->currentIndex());
    try {
        // The values in memory are already set at this point. The first store that throws ends the
        // block, so a failing file brings one error box, not two.
        configuration_.StoreSoundSettings(window_, state_.HintsOn);
        configuration_.StoreComputerSpeed(state_.Speed);
    } catch (const ConfigWriteError& error) {
        // The new settings stay in force for this run even though the file lost them.
        ShowError(this, QString::fromUtf8(error.what()));
    }
    // Reached after a failed store as well, so Ok closes the dialog either way.
    accept();
}

void TSettings::CancelClick() { reject(); }

QString TSettings::RunOpenSound() {
    QFileDialog dialog(this);
    dialog.setObjectName(QStringLiteral("OpenSound"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Limits the choice to one file that exists, which is why the first selected entry is the
    // whole answer.
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(tr("Wave files (*.wav)"));
    dialog.setDirectory(startFolder_);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

}  // namespace velkaro
