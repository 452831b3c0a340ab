#pragma once

#include <QMainWindow>

namespace velkaro {

// The main window: score card, dice, Throw button and menu.
class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
};

}  // namespace velkaro
