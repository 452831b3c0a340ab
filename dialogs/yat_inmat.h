#pragma once
// TNamnInput, the name entry of a new high score. Made once and reused: the name box keeps the
// name typed at the previous entry unless the caller gives one. Inserting the entry is the
// game's; this dialog only asks.

#include <QDialog>
#include <optional>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace velkaro {

class TNamnInput : public QDialog {
    Q_OBJECT
public:
    explicit TNamnInput(QWidget* parent = nullptr);

    // Runs the dialog modally. With a `prefill` the name box takes it (NamePrefill: the player's
    // name of two or more characters), else it keeps its last text, empty at first. Returns the
    // box's text (UTF-8, at most 35 characters, possibly empty) when OK was pressed, nothing
    // when the dialog was closed by its close box or Escape.
    std::optional<std::string> Ask(const std::optional<std::string>& prefill);

    // The controls, by their names.
    QLabel* Label1;
    QLabel* Label2;
    QLineEdit* Namn;
    QPushButton* OK;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OKClick();
};

}  // namespace velkaro
