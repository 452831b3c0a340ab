#pragma once
// A note under the card: a plain text and up to two buttons, in a frame as wide as the card. It is
// never a dialog: the game on the table goes on while it is shown, and the card keeps the keyboard.
// Every note below the card is one of these (an invitation, a table's message, an unfinished game
// offered back); each names its widgets so that a screen reader's script or a test finds them.

#include <QFrame>
#include <QString>

class QLabel;
class QMainWindow;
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

// Below the card, one under the other in the window's status bar: the notes, the connection's state
// and the chat of online play. The bar exists only while one of them is shown; the window then
// grows by its height.
class BelowCard {
public:
    explicit BelowCard(QMainWindow& window) : window_(window) {}
    void Show(QWidget* widget);
    // Takes `widget` out and deletes it once the event in hand has been handled (it may be the
    // sender).
    void Remove(QWidget* widget);
    // Whether anything is shown below the card.
    bool Shown() const { return area_ != nullptr; }
    // The card's width, which a note takes.
    int CardWidth() const;

private:
    QMainWindow& window_;
    QWidget* area_ = nullptr;  // in the status bar, while anything is shown
};

}  // namespace velkaro
