#include "window/yatzy.h"

namespace velkaro {

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Velkaro 2.2"));
}

}  // namespace velkaro
