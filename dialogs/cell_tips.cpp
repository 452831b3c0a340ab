/*
 * Builds the tip texts for the card's cells and dice, putting the translated category caption into
 * a translated sentence.
 */
#include "dialogs/cell_tips.h"

#include <QCoreApplication>

#include "dialogs/captions.h"

namespace velkaro {

QString PointsTip(Category category, int column, int columns, int points) {
    const QString caption = CategoryCaption(category);
    const QString cell =
        columns > 1 ? QCoreApplication::translate("CellTip", "%1, column %2").arg(caption).arg(column) : caption;
    // Zero and one have sentences of their own because filling in a number does not choose between
    // singular and plural.
    if (points == 0) return QCoreApplication::translate("CellTip", "%1: scratch, 0 points").arg(cell);
    if (points == 1) return QCoreApplication::translate("CellTip", "%1: 1 point").arg(cell);
    return QCoreApplication::translate("CellTip", "%1: %2 points").arg(cell).arg(points);
}

QString ComputerTurnTip() { return QCoreApplication::translate("CellTip", "The computer's turn"); }

}  // namespace velkaro
