#pragma once
// The table's chat in the window: the line's field, which takes no more than a chat line may hold
// and says how much is left, and the lines of the log, each with the time it came.

#include <QString>
#include <QTime>
#include <QValidator>
#include <QWidget>

class QLabel;
class QLineEdit;

namespace velkaro {

// How much more the chat line `text` takes: kMaxChatCharacters characters and kMaxAttributeBytes
// bytes of UTF-8 alike bound it, so a character beyond ASCII counts each of its bytes once the
// bytes are the nearer bound. Below 0 when `text` is over either bound.
int ChatRoomLeft(const QString& text);

// Refuses a change of the field (a key, a paste) that would take its text beyond the chat's bounds:
// the text stays as it was, never cut.
class ChatValidator final : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};

// `line` takes at most a chat line, and `count` shows what is left of it ("200 left").
void BoundChatLine(QLineEdit* line, QLabel* count);

// A thin bar under `target`, whose height is fixed, that the player drags down to make it taller
// (up to `most` pixels) and up again (down to its height when made): the window grows with it.
class GrowGrip final : public QWidget {
    Q_OBJECT
public:
    GrowGrip(QWidget* target, int most, QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* target_;
    int least_, most_;
    bool dragging_ = false;
    int startY_ = 0, startHeight_ = 0;
};

// A line of the chat's log: "14:05 Anna: hello".
QString ChatLogLine(const QTime& at, const QString& from, const QString& text);

}  // namespace velkaro
