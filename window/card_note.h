#pragma once
// A note under the card: a plain text and up to two buttons, in a frame as wide as the card. It is
// never a dialog: the game on the table goes on while it is shown, and the card keeps the keyboard.
// Every note below the card is one of these (an invitation, a table's message, an unfinished game
// offered back); each names its widgets so that a screen reader's script or a test finds them.

#include <QFrame>
#include <QString>

class QLabel;
class QPushButton;

namespace velkaro {

class CardNote : public QFrame {
    Q_OBJECT
public:
    // The object names of the note, its text and its two buttons.
    struct Names {
        const char* note;
        const char* text;
        const char* first;
        const char* second;
    };
    CardNote(const Names& names, int width, QWidget* parent = nullptr);
    // `first` and `second` empty: no such button. The note takes the height its text needs.
    void Say(const QString& text, const QString& first = {}, const QString& second = {});
    QLabel* Text;
    QPushButton* First;
    QPushButton* Second;

signals:
    void FirstChosen();
    void SecondChosen();
};

}  // namespace velkaro
