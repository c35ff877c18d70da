/*
 * Paints each face with vector shapes in a fixed 48-unit space, whatever the size of the image.
 * The skin disc goes down first and the branch for the name then lays eyes, mouth and extras over
 * it, so later shapes cover earlier ones. The small helpers set the pen and brush they need and
 * leave them changed, so code that draws after one of them must set its own.
 */
#include "DevServerEmoticonFaces.h"

#include <QPainter>
#include <QPainterPath>

namespace {
// A floating value, so side / kUnit keeps its fraction: 96 pixels scale by 2, 60 by 1.25.
constexpr qreal kUnit = 48; // faces are drawn on a 48-unit square and scaled

const QColor kInk(0x5a, 0x3a, 0x1a);
const QColor kMouth(0xc8, 0x3c, 0x3c);

void eyes(QPainter &p, qreal y = 19)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawEllipse(QPointF(17, y), 2.8, 3.6);
    p.drawEllipse(QPointF(31, y), 2.8, 3.6);
}

// The curve only leans towards the control point and reaches halfway to it: the smile's ends at y
// 29 and control at 38 put its lowest point at 33.5. As y grows downwards, a control below the
// ends sags and one above them arches.
void arc(QPainter &p, const QPointF &from, const QPointF &control, const QPointF &to, qreal width = 2.4)
{
    QPainterPath path(from);
    path.quadTo(control, to);
    p.setPen(QPen(kInk, width, Qt::SolidLine, Qt::RoundCap));
    // Without this the brush left by the previous shape would fill the area under the curve.
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

// Two mirrored curves run from the lower tip to the notch and back. At (17, 20) with size 6 the
// tip is at y 22.1 and the notch at 17.9.
void heart(QPainter &p, const QPointF &at, qreal size)
{
    QPainterPath path(at + QPointF(0, size * 0.35));
    path.cubicTo(at + QPointF(-size * 1.1, -size * 0.4), at + QPointF(-size * 0.3, -size * 1.0), at + QPointF(0, -size * 0.35));
    path.cubicTo(at + QPointF(size * 0.3, -size * 1.0), at + QPointF(size * 1.1, -size * 0.4), at + QPointF(0, size * 0.35));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xe8, 0x2a, 0x4a));
    p.drawPath(path);
}

void openMouth(QPainter &p, const QRectF &box)
{
    QPainterPath mouth;
    mouth.moveTo(box.left(), box.top());
    // The control point lies one box height below the box so that the curve itself just touches
    // the bottom: for top 26 and height 6 it is at 38 and the lip reaches 32.
    mouth.quadTo(box.center().x(), box.bottom() + box.height(), box.right(), box.top());
    mouth.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(kMouth);
    p.drawPath(mouth);
}
} // namespace

// A name added here needs its own branch in draw(), or its face stays a bare disc.
QStringList DevServerEmoticonFaces::names()
{
    return {QStringLiteral("smile"), QStringLiteral("laugh"), QStringLiteral("wink"), QStringLiteral("love"),
            QStringLiteral("cry"), QStringLiteral("angry"), QStringLiteral("surprised"), QStringLiteral("sleepy")};
}

QColor DevServerEmoticonFaces::colourOf(const QString &name)
{
    return name == QLatin1String("angry") ? QColor(0xf2, 0x7a, 0x4a) : QColor(0xff, 0xcc, 0x33);
}

QImage DevServerEmoticonFaces::draw(const QString &name, int side)
{
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(side / kUnit, side / kUnit);
    // The light centre sits up and left of the disc's centre at (24, 24), which shades the face
    // towards the lower right.
    QRadialGradient skin(QPointF(20, 16), 28);
    skin.setColorAt(0, colourOf(name).lighter(118));
    skin.setColorAt(1, colourOf(name));
    p.setPen(QPen(colourOf(name).darker(125), 1.2));
    p.setBrush(skin);
    p.drawEllipse(QPointF(24, 24), 21, 21);
    if (name == QLatin1String("smile")) {
        eyes(p);
        arc(p, {14, 29}, {24, 38}, {34, 29});
    } else if (name == QLatin1String("laugh")) {
        arc(p, {13, 20}, {17, 15}, {21, 20});
        arc(p, {27, 20}, {31, 15}, {35, 20});
        openMouth(p, QRectF(13, 26, 22, 6));
    } else if (name == QLatin1String("wink")) {
        p.setPen(Qt::NoPen);
        p.setBrush(kInk);
        p.drawEllipse(QPointF(17, 19), 2.8, 3.6);
        arc(p, {27, 20}, {31, 16}, {35, 20});
        arc(p, {15, 29}, {25, 37}, {33, 28});
        // The tongue comes after the mouth line so that it covers part of it.
        p.setBrush(QColor(0xe8, 0x5a, 0x6a));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(29, 33), 3, 2.6);
    } else if (name == QLatin1String("love")) {
        heart(p, {17, 20}, 6);
        heart(p, {31, 20}, 6);
        arc(p, {15, 30}, {24, 38}, {33, 30});
    } else if (name == QLatin1String("cry")) {
        arc(p, {13, 18}, {17, 22}, {21, 18});
        arc(p, {27, 18}, {31, 22}, {35, 18});
        arc(p, {16, 35}, {24, 28}, {32, 35});
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x4a, 0xa8, 0xf0));
        p.drawRoundedRect(QRectF(14.5, 21, 5, 14), 2.5, 2.5);
        p.drawRoundedRect(QRectF(28.5, 21, 5, 14), 2.5, 2.5);
    } else if (name == QLatin1String("angry")) {
        // Eyes at 21 have their top at 17.4, clear of the brows; at the default 19 they would
        // reach 15.4 and touch them.
        eyes(p, 21);
        p.setPen(QPen(kInk, 2.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(11, 13), QPointF(21, 17));
        p.drawLine(QPointF(37, 13), QPointF(27, 17));
        arc(p, {16, 35}, {24, 29}, {32, 35});
    } else if (name == QLatin1String("surprised")) {
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(17, 19), 5, 5.5);
        p.drawEllipse(QPointF(31, 19), 5, 5.5);
        p.setBrush(kInk);
        p.drawEllipse(QPointF(17, 19.5), 2.4, 2.4);
        p.drawEllipse(QPointF(31, 19.5), 2.4, 2.4);
        p.setBrush(kMouth);
        p.drawEllipse(QPointF(24, 32), 4, 5);
    } else if (name == QLatin1String("sleepy")) {
        arc(p, {13, 20}, {17, 23}, {21, 20});
        arc(p, {27, 20}, {31, 23}, {35, 20});
        p.setPen(Qt::NoPen);
        p.setBrush(kMouth);
        p.drawEllipse(QPointF(24, 32), 3, 2.4);
        p.setPen(QPen(QColor(0x4a, 0x7a, 0xd0), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF{QPointF(34, 5), QPointF(40, 5), QPointF(34, 11), QPointF(40, 11)});
        p.drawPolyline(QPolygonF{QPointF(41, 13), QPointF(45, 13), QPointF(41, 17), QPointF(45, 17)});
    }
    // The return may move or copy the image before the painter's destructor runs, so painting has
    // to end here.
    p.end();
    return image;
}
