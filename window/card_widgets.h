#pragma once
// The two small controls of the score card that the stock widgets lack: a score cell that reports
// clicks, and a die picture that stays in full colour while it takes no clicks.

#include <QPixmap>
#include <QWidget>

namespace velkaro {

// A control of the card that reports a click: a left press and release inside it. A disabled
// control receives no mouse events, so it reports none. Never takes the keyboard focus.
class CardControl : public QWidget {
    Q_OBJECT
public:
    CardControl(const QString& name, QSize size, QWidget* parent);

signals:
    void clicked(QObject* sender);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool pressed_ = false;
};

// A read-only one-line box without a tab stop, drawn as the style draws a line edit. A click
// (left press and release inside the box) emits clicked; the box never takes the keyboard focus.
// It is painted rather than a QLineEdit: the card has 63 of them, none ever edited, and a line
// edit's editing machinery is the largest part of the window's start-up.
class ScoreCell : public CardControl {
    Q_OBJECT
public:
    // A bookable cell shows a pointing hand, a sum cell a "not allowed" cursor.
    ScoreCell(const QString& name, bool bookable, QWidget* parent);

    void setText(const QString& text);
    const QString& text() const { return text_; }
    bool isReadOnly() const { return true; }
    // The keyboard's mark (CellCursor): a marked cell is drawn with a focus frame inside its box.
    void SetMarked(bool marked);
    bool Marked() const { return marked_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    bool marked_ = false;
};

// A die picture. A disabled die is drawn exactly like an enabled one: the game disables the
// dice between turns, and a greyed die would read as a different face.
class DieImage : public CardControl {
    Q_OBJECT
public:
    DieImage(const QString& name, QWidget* parent);

    void SetPicture(const QPixmap& picture);
    const QPixmap& Picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap picture_;
};

}  // namespace velkaro
