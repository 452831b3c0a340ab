/*
 * Turns a picture index into a resource name and loads the pixmap behind it. The bulk loader calls
 * the single loader for each index in turn, and that one gets its path from the name function, so
 * an index is range-checked before any resource is touched.
 */
#include "resources/dice_pictures.h"

#include "game/checked_array.h"

namespace velkaro {

QString DicePictureName(int index) {
    if (index < 0 || index >= kDicePictureCount) IndexViolation("DicePicture", index, 0, kDicePictureCount - 1);
    if (index == 0) return QStringLiteral("DICE0");
    // Taking off 1 for the blank picture leaves four runs of six: index 20 gives group 3 and face
    // 2, hence "DICE2BKIS".
    const int group = (index - 1) / 6;  // free, held, free Kismet, held Kismet
    const int face = (index - 1) % 6 + 1;
    const bool held = group % 2 == 1;
    const bool kismet = group >= 2;
    return QStringLiteral("DICE%1%2%3")
        .arg(face)
        .arg(held ? QStringLiteral("B") : QString())
        .arg(kismet ? QStringLiteral("KIS") : QString());
}

QPixmap LoadDicePicture(int index, qreal devicePixelRatio) {
    const bool large = devicePixelRatio > 1;
    const QString path = QStringLiteral(":/") + DicePictureName(index) + (large ? QStringLiteral("@2x") : QString());
    QPixmap picture;
    const bool loaded = picture.load(path);
    VELKARO_CHECK(loaded, qPrintable(QStringLiteral("dice picture %1 is not embedded").arg(path)));
    // A ratio such as 1.5 still gets 2 here, because the mark describes the picture loaded, not
    // the screen.
    picture.setDevicePixelRatio(large ? 2 : 1);
    return picture;
}

std::array<QPixmap, kDicePictureCount> LoadDicePictures(qreal devicePixelRatio) {
    std::array<QPixmap, kDicePictureCount> pictures;
    for (int index = 0; index < kDicePictureCount; ++index)
        pictures[static_cast<std::size_t>(index)] = LoadDicePicture(index, devicePixelRatio);
    return pictures;
}

}  // namespace velkaro
