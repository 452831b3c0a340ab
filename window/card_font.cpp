/*
 * Picks the font in which every caption of the card fits its box. CaptionSize gives a category's
 * box in the card's own pixels, and CardFont scales those boxes to the zoom and tries pixel sizes
 * from large to small against them. Nothing is kept between calls, so a new zoom means asking
 * again.
 */
#include "window/card_font.h"

#include <QFontDatabase>
#include <QFontMetrics>

#include "config/zoom.h"
#include "dialogs/captions.h"
#include "window/card_layout.h"

namespace velkaro {

QSize CaptionSize(Category category) {
    if (category == Category::SmallStraight || category == Category::LargeStraight)
        return {kWideCaptionWidth, kCaptionHeight};
    if (category == Category::Sixes) return {kCaptionWidth, kSixesCaptionHeight};
    return {kCaptionWidth, kCaptionHeight};
}

QFont CardFont(const QStringList& sumCaptions, int zoom) {
    const QString wanted = QStringLiteral("MS Sans Serif");
    // families() only lists what is installed; hasFamily would also resolve the name as an alias
    // through fontconfig's substitution rules, which costs the start-up several milliseconds.
    const QString family = QFontDatabase::families().contains(wanted)
                               ? wanted
                               : QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    QFont font(family);
    // At the card's own size this tries 11, 10, 9, 8 and 7 pixels. If none fits, the font leaves
    // the loop at the smallest size tried, not without a size.
    for (int pixels = ScaledLength(11, zoom); pixels >= ScaledLength(7, zoom); --pixels) {
        font.setPixelSize(pixels);
        QFont bold = font;
        bold.setBold(true);
        const QFontMetrics metrics(bold);
        bool fits = metrics.height() <= ScaledLength(kSixesCaptionHeight, zoom);
        // The 2 spare pixels are not scaled: in a 92 pixel box a bold caption may measure at most
        // 90.
        for (const QString& caption : sumCaptions)
            fits = fits && metrics.horizontalAdvance(caption) + 2 <= ScaledLength(kCaptionWidth, zoom);
        for (int c = 0; c < kCategoryCount && fits; ++c) {
            const auto category = static_cast<Category>(c);
            fits = metrics.horizontalAdvance(CategoryCaption(category)) + 2 <=
                   ScaledLength(CaptionSize(category).width(), zoom);
        }
        if (fits) break;
    }
    return font;
}

}  // namespace velkaro
