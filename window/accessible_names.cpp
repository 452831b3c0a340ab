/*
 * Builds the translated phrases a screen reader speaks for the card's cells, dice and Throw
 * button. The functions keep no state: they choose a template from the values passed in and fill
 * it. Cell and sum names first send the caption through one helper that adds the column, so a
 * single-column card never mentions columns.
 */
#include "window/accessible_names.h"

#include <QCoreApplication>

namespace velkaro {
namespace {

QString WithColumn(const QString& caption, int column, int columns) {
    return columns > 1 ? QCoreApplication::translate("AccessibleName", "%1, column %2").arg(caption).arg(column)
                       : caption;
}

}  // namespace

QString CellAccessibleName(const QString& caption, int column, int columns, const QString& text) {
    // Both parts go into one arg call, which fills %1 and %2 in a single pass, so a percent sign
    // and digit inside a caption is not taken for a place marker.
    return QCoreApplication::translate("AccessibleName", "%1: %2")
        .arg(WithColumn(caption, column, columns),
             text.isEmpty() ? QCoreApplication::translate("AccessibleName", "free") : text);
}

QString SumAccessibleName(const QString& caption, int column, int columns, const QString& text) {
    return QCoreApplication::translate("AccessibleName", "%1: %2").arg(WithColumn(caption, column, columns), text);
}

QString SheetCellAccessibleName(const QString& player, const QString& caption, int column, int columns,
                                const QString& text) {
    return QCoreApplication::translate("AccessibleName", "%1, %2, %3")
        .arg(player, WithColumn(caption, column, columns),
             text.isEmpty() ? QCoreApplication::translate("AccessibleName", "free") : text);
}

QString DieAccessibleName(int die, int picture) {
    // Picture 0 has to leave here: below, (0 - 1) % 12 is -1 and the face would come out as 0.
    if (picture == 0) return QCoreApplication::translate("AccessibleName", "Die %1, not thrown yet").arg(die);
    // Pictures 1..6 free, 7..12 held, then the same for the Kismet dice.
    const int inSet = (picture - 1) % 12;
    // Picture 22 gives inSet 9: face 9 % 6 + 1 = 4, and held because 9 is at least 6.
    const int face = inSet % 6 + 1;
    return inSet >= 6 ? QCoreApplication::translate("AccessibleName", "Die %1 shows %2, held").arg(die).arg(face)
                      : QCoreApplication::translate("AccessibleName", "Die %1 shows %2").arg(die).arg(face);
}

QString DieAccessibleDescription(int die) {
    return QCoreApplication::translate("AccessibleName", "Key %1 holds or releases it").arg(die);
}

// The end of the game is tested first, so it wins over any throws still left.
QString ThrowAccessibleName(int throwsLeft, bool gameOver) {
    if (gameOver) return QCoreApplication::translate("AccessibleName", "Throw, the game is over");
    if (throwsLeft == 0) return QCoreApplication::translate("AccessibleName", "Throw, no throws left");
    if (throwsLeft == 1) return QCoreApplication::translate("AccessibleName", "Throw, 1 throw left");
    return QCoreApplication::translate("AccessibleName", "Throw, %1 throws left").arg(throwsLeft);
}

}  // namespace velkaro
