// Draws the 25 dice pictures, each at 26 x 26 and as a 52 x 52 "@2x" twin, into a directory.
// The output is committed under resources/dice/ and embedded from there; the build never runs
// this program. After changing a picture, regenerate them by hand:
//
//   cmake --build <build-dir> --target make_dice && <build-dir>/tools/make_dice resources/dice
//
// Every shape is described in the coordinates of the 26-pixel picture and sampled at each
// pixel's centre, so the 52-pixel twin is drawn at its own resolution (round pips, smooth
// corners) instead of being a blown-up copy. No anti-aliasing: all pictures share one
// 16-colour palette, and the light grey ground stays exactly BF C0 BF.

#include <QColor>
#include <QDir>
#include <QImage>
#include <QString>
#include <QVector>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "game/rules.h"

namespace {

enum Ink : int {
    Ground,
    White,
    Black,
    RedBody,
    RedEdge,
    RedShade,
    GreenBody,
    GreenEdge,
    GreenShade,
    BlackBody,
    BlackEdge,
    BlackShade,
    GreyBody,
    GreyEdge,
    GreyShade,
    PipShade,
    InkCount
};

const QVector<QRgb>& Palette() {
    static const QVector<QRgb> palette = {
        qRgb(0xBF, 0xC0, 0xBF),  // Ground
        qRgb(0xFF, 0xFF, 0xFF),  // White
        qRgb(0x00, 0x00, 0x00),  // Black
        qRgb(0x8F, 0x00, 0x00),  // RedBody
        qRgb(0xFF, 0x00, 0x00),  // RedEdge
        qRgb(0x50, 0x00, 0x00),  // RedShade
        qRgb(0x00, 0xA8, 0x00),  // GreenBody
        qRgb(0x00, 0xFF, 0x00),  // GreenEdge
        qRgb(0x00, 0x5C, 0x00),  // GreenShade
        qRgb(0x24, 0x24, 0x24),  // BlackBody
        qRgb(0x80, 0x80, 0x80),  // BlackEdge
        qRgb(0x08, 0x08, 0x08),  // BlackShade
        qRgb(0xA4, 0xA4, 0xA4),  // GreyBody
        qRgb(0xF0, 0xF0, 0xF0),  // GreyEdge
        qRgb(0x60, 0x60, 0x60),  // GreyShade
        qRgb(0xD0, 0xD0, 0xD0),  // PipShade
    };
    static_assert(InkCount == 16);
    return palette;
}

struct DieInks {
    Ink body, edge, shade;
};

constexpr DieInks kRedDie{RedBody, RedEdge, RedShade};
constexpr DieInks kGreenDie{GreenBody, GreenEdge, GreenShade};
constexpr DieInks kBlackDie{BlackBody, BlackEdge, BlackShade};
constexpr DieInks kGreyTile{GreyBody, GreyEdge, GreyShade};

// Layout in picture coordinates (0..26). The die keeps the same place whether held or not,
// so holding a die only adds the frame; a gap of ground keeps the frame apart from a black die.
constexpr double kSize = 26;
constexpr double kCentre = kSize / 2;
constexpr double kFrameRadius = 3.0;
constexpr double kFrameWidth = 2.0;
constexpr double kDieInset = 3.0;
constexpr double kDieRadius = 2.0;
constexpr double kEdgeWidth = 1.0;
constexpr double kPipOffset = 5.0;  // from the centre to an outer pip row or column
constexpr double kPipRadius = 2.0;
constexpr double kAcePipRadius = 2.6;  // the lone pip of a 1 is drawn larger, as on real dice

struct Point {
    double x, y;
};

// Signed distance from p to a centred square with rounded corners: negative inside.
double RoundedSquareDistance(Point p, double halfSide, double radius) {
    const double qx = std::abs(p.x - kCentre) - (halfSide - radius);
    const double qy = std::abs(p.y - kCentre) - (halfSide - radius);
    const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
    return outside + std::min(std::max(qx, qy), 0.0) - radius;
}

// Pip centres as (column, row) in -1..1 steps of kPipOffset.
struct Pip {
    int column, row;
};

QVector<Pip> PipsOfFace(int face) {
    switch (face) {
        case 1:
            return {{0, 0}};
        case 2:
            return {{1, -1}, {-1, 1}};
        case 3:
            return {{1, -1}, {0, 0}, {-1, 1}};
        case 4:
            return {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
        case 5:
            return {{-1, -1}, {1, -1}, {0, 0}, {-1, 1}, {1, 1}};
        case 6:
            return {{-1, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {1, 1}};
    }
    return {};
}

// A face that is lit from the top left: a bright rim above and to the left, a dark one below
// and to the right, split along the diagonal through the corners they share.
Ink DieAt(Point p, DieInks inks, double depth) {
    if (depth >= kEdgeWidth) return inks.body;
    const bool lit = (p.x - kCentre) + (p.y - kCentre) < 0;
    return lit ? inks.edge : inks.shade;
}

// At 52 pixels a pale crescent at a pip's lower right makes it look round rather than flat;
// at 26 pixels the same crescent only greys the pip, so the small pips stay plain white.
std::optional<Ink> PipAt(Point p, int face, int scale) {
    const double radius = face == 1 ? kAcePipRadius : kPipRadius;
    for (const Pip& pip : PipsOfFace(face)) {
        const Point c{kCentre + pip.column * kPipOffset, kCentre + pip.row * kPipOffset};
        const double dx = p.x - c.x, dy = p.y - c.y;
        if (std::hypot(dx, dy) > radius) continue;
        const bool crescent = scale > 1 && std::hypot(dx + 0.75, dy + 0.75) > radius + 0.2;
        return crescent ? PipShade : White;
    }
    return std::nullopt;
}

// The question mark of the blank die: a hook of stroke width 2, a short stem and a dot.
bool QuestionMarkAt(Point p) {
    const Point hook{kCentre, 10.0};
    const double r = std::hypot(p.x - hook.x, p.y - hook.y);
    const bool onRing = r >= 2.0 && r <= 4.5;
    // The ring runs from a little below the left end over the top and round the right side
    // to the bottom, where it meets the stem on the stem's full width.
    const bool upperPart = p.y <= hook.y + 0.5;
    const bool lowerRight = p.x >= hook.x - 1.0;
    if (onRing && (upperPart || lowerRight)) return true;
    const bool stem = std::abs(p.x - kCentre) <= 1.0 && p.y >= 12.5 && p.y <= 16.0;
    const bool dot = std::abs(p.x - kCentre) <= 1.0 && p.y >= 17.5 && p.y <= 19.5;
    return stem || dot;
}

struct Picture {
    QString name;
    int face;  // 0 for the blank die
    bool held;
    DieInks inks;
};

Ink InkAt(Point p, const Picture& picture, int scale) {
    const double dieDepth = -RoundedSquareDistance(p, kCentre - kDieInset, kDieRadius);
    if (dieDepth > 0) {
        if (picture.face == 0) {
            if (QuestionMarkAt(p)) return Black;
        } else if (const std::optional<Ink> pip = PipAt(p, picture.face, scale)) {
            return *pip;
        }
        return DieAt(p, picture.inks, dieDepth);
    }
    if (picture.held) {
        const double frameDepth = -RoundedSquareDistance(p, kCentre, kFrameRadius);
        if (frameDepth > 0 && frameDepth <= kFrameWidth) return Black;
    }
    return Ground;
}

QImage Draw(const Picture& picture, int scale) {
    const int side = static_cast<int>(kSize) * scale;
    QImage image(side, side, QImage::Format_Indexed8);
    image.setColorTable(Palette());
    for (int y = 0; y < side; ++y) {
        uchar* line = image.scanLine(y);
        for (int x = 0; x < side; ++x) {
            const Point p{(x + 0.5) / scale, (y + 0.5) / scale};
            line[x] = static_cast<uchar>(InkAt(p, picture, scale));
        }
    }
    return image;
}

DieInks KismetInks(int face) {
    switch (velkaro::ColorOfFace(face)) {
        case velkaro::DieColor::Black:
            return kBlackDie;
        case velkaro::DieColor::Red:
            return kRedDie;
        case velkaro::DieColor::Green:
            return kGreenDie;
    }
    return kRedDie;
}

// In picture index order 0..24.
QVector<Picture> AllPictures() {
    QVector<Picture> pictures{{QStringLiteral("DICE0"), 0, false, kGreyTile}};
    for (bool held : {false, true})
        for (int face = 1; face <= 6; ++face)
            pictures.push_back({QStringLiteral("DICE%1%2").arg(face).arg(held ? QStringLiteral("B") : QString()), face,
                                held, kRedDie});
    for (bool held : {false, true})
        for (int face = 1; face <= 6; ++face)
            pictures.push_back({QStringLiteral("DICE%1%2KIS").arg(face).arg(held ? QStringLiteral("B") : QString()),
                                face, held, KismetInks(face)});
    return pictures;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIRECTORY\n", argv[0]);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.exists() && !QDir().mkpath(out.path())) {
        std::fprintf(stderr, "make_dice: cannot create %s\n", argv[1]);
        return 1;
    }
    const QVector<Picture> pictures = AllPictures();
    if (pictures.size() != velkaro::kDicePictureCount) return 1;
    for (const Picture& picture : pictures) {
        for (int scale : {1, 2}) {
            const QString file = out.filePath(picture.name + (scale == 2 ? "@2x" : "") + ".png");
            if (!Draw(picture, scale).save(file, "PNG")) {
                std::fprintf(stderr, "make_dice: cannot write %s\n", qPrintable(file));
                return 1;
            }
        }
    }
    return 0;
}
