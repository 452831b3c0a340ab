// Draws the program's icon, a red die showing five, at every size of the hicolor theme.
// Regenerate with:
//   cmake --build <build-dir> --target make_icon && <build-dir>/tools/make_icon resources/icons
// which writes resources/icons/hicolor/<n>x<n>/apps/velkaro.png.

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>

namespace {

// Paints a die with a rounded body, a diagonal gradient and five white pips, and saves it as one
// PNG per icon size in a directory tree. Nearly all measures are fractions of the requested size,
// so each picture is drawn afresh at its own resolution and not scaled from another.
QImage DrawIcon(int size) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    const qreal margin = size * 0.06;
    const QRectF body(margin, margin, size - 2 * margin, size - 2 * margin);
    const qreal radius = size * 0.16;
    QPainterPath outline;
    outline.addRoundedRect(body, radius, radius);

    // Lit from the top left, like the dice on the table.
    QLinearGradient light(body.topLeft(), body.bottomRight());
    light.setColorAt(0.0, QColor(0xFF, 0x30, 0x30));
    light.setColorAt(0.45, QColor(0xC0, 0x00, 0x00));
    light.setColorAt(1.0, QColor(0x6A, 0x00, 0x00));
    painter.fillPath(outline, light);
    // At least one pixel wide, or the outline would fade at small sizes: 16 / 48 is 0.33 and
    // becomes 1, while 256 gives 5.33.
    painter.setPen(QPen(QColor(0x40, 0x00, 0x00), qMax(1.0, size / 48.0)));
    painter.drawPath(outline);

    const qreal pip = size * 0.15;
    // One pair of values serves for both x and y, because the body is square with equal margins.
    const qreal near = body.left() + body.width() * 0.26;
    const qreal far = body.left() + body.width() * 0.74;
    const qreal mid = body.center().x();
    const QPointF centres[] = {{near, near}, {far, near}, {mid, mid}, {near, far}, {far, far}};
    // Without this the pips would get the body's dark outline.
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    for (const QPointF& centre : centres) painter.drawEllipse(centre, pip / 2, pip / 2);
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_icon OUTPUT_DIR\n");
        return 2;
    }
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString dir = QStringLiteral("%1/hicolor/%2x%2/apps").arg(QString::fromLocal8Bit(argv[1])).arg(size);
        // mkpath() also succeeds when the directory is already there, so the program can be run
        // again over its own output.
        if (!QDir().mkpath(dir) || !DrawIcon(size).save(dir + QStringLiteral("/velkaro.png"))) {
            std::fprintf(stderr, "make_icon: cannot write %s\n", qPrintable(dir));
            return 1;
        }
    }
    return 0;
}
