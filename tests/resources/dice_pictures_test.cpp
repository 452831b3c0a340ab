/*
 * Checks the embedded dice pictures pixel by pixel, and the functions that name and load them. A
 * face, its held state and the rule set give an index, the index gives a name, and the name gives
 * an image at single or double size. Most checks read that image directly from the resources; the
 * last test compares the loader's pixmaps with the same images. Positions are mostly given in the
 * coordinates of the small picture and scaled up for the large one, so one set of sample points
 * serves both.
 */
#include "resources/dice_pictures.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QSet>
#include <array>

namespace velkaro {
namespace {

constexpr int kSmall = 26;
// The colours are written with full alpha because QImage::pixel returns alpha as well, and the
// comparisons are exact.
constexpr QRgb kGround = 0xFFBFC0BF;
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kRedBody = 0xFF8F0000;
constexpr QRgb kRedEdge = 0xFFFF0000;
constexpr QRgb kGreenBody = 0xFF00A800;
constexpr QRgb kGreenEdge = 0xFF00FF00;

// Gives the colour as #rrggbb without alpha, which makes a failed comparison readable.
std::string Hex(QRgb colour) { return QColor(colour).name().toStdString(); }

// The picture's colour at (x, y) in 26-pixel coordinates, whichever size it is.
QRgb At(const QImage& image, int x, int y) {
    // The scale is 1 for a 26-pixel picture and 2 for a 52-pixel one. On the large picture (13, 5)
    // reads pixel (26, 10), the top left of the four that cover that spot.
    const int scale = image.width() / kSmall;
    return image.pixel(x * scale, y * scale);
}

// A name that is not in the resources gives a null image, so callers check isNull before they read
// pixels.
QImage Load(const QString& name, int scale) {
    return QImage(QStringLiteral(":/") + name + (scale == 2 ? QStringLiteral("@2x") : QString()));
}

TEST(DicePictureName, FollowsDiceFaceIndex) {
    EXPECT_EQ(DicePictureName(0), "DICE0");
    // The blank die has a single picture: neither holding it nor the Kismet rules change the
    // index.
    EXPECT_EQ(DicePictureName(DiceFaceIndex(0, true, RuleSet::Kismet)), "DICE0");
    for (int face = 1; face <= 6; ++face) {
        const QString f = QString::number(face);
        EXPECT_EQ(DicePictureName(DiceFaceIndex(face, false, RuleSet::Swedish)), "DICE" + f);
        EXPECT_EQ(DicePictureName(DiceFaceIndex(face, true, RuleSet::Maxi)), "DICE" + f + "B");
        EXPECT_EQ(DicePictureName(DiceFaceIndex(face, false, RuleSet::Kismet)), "DICE" + f + "KIS");
        EXPECT_EQ(DicePictureName(DiceFaceIndex(face, true, RuleSet::Kismet)), "DICE" + f + "BKIS");
    }
    // The last index. Free and held faces alternate in groups of six after the blank: 1 to 6 free,
    // 7 to 12 held, 13 to 18 free and 19 to 24 held, the last two groups for Kismet.
    EXPECT_EQ(DicePictureName(24), "DICE6BKIS");
}

// GoogleTest runs suites whose names end in DeathTest before the others. The indices tried are the
// nearest ones outside the range.
TEST(DicePictureNameDeathTest, RefusesIndexOutsideTheTable) {
    EXPECT_DEATH(DicePictureName(-1), "index -1 outside 0..24");
    EXPECT_DEATH(DicePictureName(25), "index 25 outside 0..24");
}

TEST(DicePictures, EveryPictureIsEmbeddedInBothSizesWithSixteenColours) {
    for (int index = 0; index < kDicePictureCount; ++index) {
        for (int scale : {1, 2}) {
            const QString name = DicePictureName(index);
            SCOPED_TRACE(name.toStdString() + (scale == 2 ? "@2x" : ""));
            const QImage image = Load(name, scale);
            ASSERT_FALSE(image.isNull());
            EXPECT_EQ(image.size(), QSize(kSmall * scale, kSmall * scale));
            QSet<QRgb> colours;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) colours.insert(image.pixel(x, y));
            // The set holds each distinct colour once, so its size is the number of colours in
            // use.
            EXPECT_LE(colours.size(), 16);
            // This holds for held dice too, so their black frame does not reach these two corners.
            for (QPoint corner : {QPoint(0, 0), QPoint(image.width() - 1, image.height() - 1)})
                EXPECT_EQ(Hex(image.pixel(corner)), Hex(kGround)) << "corner " << corner.x() << "," << corner.y();
        }
    }
}

// Pips on the 3 x 3 grid, rows from the top; the grid points lie 5 pixels apart around the centre.
constexpr std::array<const char*, 7> kPips = {
    "", "... .X. ...", "..X ... X..", "..X .X. X..", "X.X ... X.X", "X.X .X. X.X", "X.X X.X X.X",
};

TEST(DicePictures, FacesShowTheirPipsOnTheirColour) {
    for (int face = 1; face <= 6; ++face) {
        const DieColor colour = ColorOfFace(face);
        for (bool kismet : {false, true}) {
            for (bool held : {false, true}) {
                const QString name =
                    DicePictureName(DiceFaceIndex(face, held, kismet ? RuleSet::Kismet : RuleSet::American));
                for (int scale : {1, 2}) {
                    SCOPED_TRACE(name.toStdString() + (scale == 2 ? "@2x" : ""));
                    const QImage image = Load(name, scale);
                    ASSERT_FALSE(image.isNull());
                    for (int row = 0; row < 3; ++row) {
                        for (int column = 0; column < 3; ++column) {
                            // Each row takes four characters, three points and a space. For face
                            // 2, row 2 and column 0 give index 8, an X: its pips run from top
                            // right to bottom left.
                            const bool pip = kPips[face][row * 4 + column] == 'X';
                            // The grid points are 8, 13 and 18 in both directions.
                            const QRgb seen = At(image, 8 + 5 * column, 8 + 5 * row);
                            // Comparing the two truth values catches a missing pip as well as one
                            // too many.
                            EXPECT_EQ(seen == kWhite, pip) << "grid " << column << "," << row << " is " << Hex(seen);
                        }
                    }
                    const QRgb body = At(image, 13, 5);  // between the top edge and the top pips
                    const QRgb edge = At(image, 13, 3);
                    // Black dice are judged by brightness, not by fixed colours: every channel of
                    // the body is below 64, and the edge is more than 48 grey levels lighter.
                    if (kismet && colour == DieColor::Black) {
                        EXPECT_LT(qMax(qRed(body), qMax(qGreen(body), qBlue(body))), 0x40) << Hex(body);
                        EXPECT_GT(qGray(edge), qGray(body) + 0x30) << Hex(edge) << " over " << Hex(body);
                    } else if (kismet && colour == DieColor::Green) {
                        EXPECT_EQ(Hex(body), Hex(kGreenBody));
                        EXPECT_EQ(Hex(edge), Hex(kGreenEdge));
                    } else {
                        EXPECT_EQ(Hex(body), Hex(kRedBody));
                        EXPECT_EQ(Hex(edge), Hex(kRedEdge));
                        // Columns 3 and 22 are the outermost ones inside the three-pixel frame
                        // band, so these samples hold for free and held dice alike.
                        EXPECT_EQ(Hex(At(image, 3, 13)), Hex(kRedEdge)) << "left edge";
                        const QRgb shade = At(image, 22, 13);
                        EXPECT_LT(qRed(shade), qRed(kRedBody)) << "right shading " << Hex(shade);
                    }
                }
            }
        }
    }
}

// The held picture is the free one inside a black frame: the die itself is unchanged.
TEST(DicePictures, HeldDieAddsOnlyAFrame) {
    for (int index = 1; index < kDicePictureCount; ++index) {
        // Skips the held groups, so index + 6 is always the held partner and at most 24. Index 7
        // gives 6 / 6 = 1 and is skipped; 13 gives 2 and is compared with 19. The blank at 0 has
        // no partner.
        if ((index - 1) / 6 % 2 == 1) continue;
        const QString freeName = DicePictureName(index), heldName = DicePictureName(index + 6);
        for (int scale : {1, 2}) {
            SCOPED_TRACE(heldName.toStdString() + (scale == 2 ? "@2x" : ""));
            const QImage free = Load(freeName, scale), held = Load(heldName, scale);
            ASSERT_FALSE(free.isNull());
            ASSERT_FALSE(held.isNull());
            const int band = 3 * scale, side = kSmall * scale;
            for (int y = 0; y < side; ++y) {
                for (int x = 0; x < side; ++x) {
                    const bool inBand = x < band || y < band || x >= side - band || y >= side - band;
                    if (inBand) continue;
                    ASSERT_EQ(held.pixel(x, y), free.pixel(x, y)) << "at " << x << "," << y;
                }
            }
            // These points lie in the middle of the band on each side, which covers 0 to 2 and 23
            // to 25.
            for (QPoint p : {QPoint(1, 13), QPoint(13, 1), QPoint(24, 13), QPoint(13, 24)}) {
                EXPECT_EQ(Hex(At(held, p.x(), p.y())), Hex(kBlack)) << "frame at " << p.x() << "," << p.y();
                EXPECT_EQ(Hex(At(free, p.x(), p.y())), Hex(kGround)) << "ground at " << p.x() << "," << p.y();
            }
        }
    }
}

TEST(DicePictures, BlankDieIsAGreyTileWithABlackQuestionMark) {
    for (int scale : {1, 2}) {
        const QImage image = Load(QStringLiteral("DICE0"), scale);
        ASSERT_FALSE(image.isNull());
        int black = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb c = image.pixel(x, y);
                // The ground must be skipped first: its green is one step above its red and blue,
                // so it would fail the grey test below.
                if (c == kGround) continue;
                ASSERT_EQ(qRed(c), qGreen(c)) << "colour " << Hex(c) << " at " << x << "," << y;
                ASSERT_EQ(qGreen(c), qBlue(c)) << "colour " << Hex(c) << " at " << x << "," << y;
                black += c == kBlack;
            }
        }
        // The least number of black pixels grows with the area: more than 10 in the small picture,
        // more than 40 in the large.
        EXPECT_GT(black, 10 * scale * scale) << "scale " << scale;
        EXPECT_EQ(Hex(At(image, 13, 18)), Hex(kBlack)) << "the dot, scale " << scale;
    }
}

TEST(LoadDicePictures, PicksTheSizeForTheRatio) {
    for (qreal ratio : {1.0, 1.25, 2.0, 3.0}) {
        // There are only two sizes, so every ratio above 1 takes the double one, 1.25 and 3
        // included.
        const int scale = ratio > 1 ? 2 : 1;
        const std::array<QPixmap, kDicePictureCount> pictures = LoadDicePictures(ratio);
        for (int index = 0; index < kDicePictureCount; ++index) {
            const QPixmap& picture = pictures[static_cast<std::size_t>(index)];
            SCOPED_TRACE("ratio " + std::to_string(ratio) + ", picture " + std::to_string(index));
            EXPECT_EQ(picture.size(), QSize(kSmall * scale, kSmall * scale));
            EXPECT_EQ(picture.devicePixelRatio(), scale);
            // On screen both sizes take the same 26 by 26 units, because the pixmap's own ratio
            // divides its pixels.
            EXPECT_EQ(picture.deviceIndependentSize(), QSizeF(kSmall, kSmall));
            // A pixmap may hold its pixels in another format than the file, and images of
            // different formats do not compare equal; both sides are therefore brought to one
            // format.
            EXPECT_EQ(picture.toImage().convertToFormat(QImage::Format_RGB32),
                      Load(DicePictureName(index), scale).convertToFormat(QImage::Format_RGB32));
        }
    }
}

}  // namespace
}  // namespace velkaro
