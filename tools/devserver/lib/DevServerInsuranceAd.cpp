/*
 * Paints the advertisement back to front onto one image: sky, clouds, shield, card, button and
 * dots first, then the texts if a GUI application exists. Positions and sizes are fractions of the
 * width and height, so the layout follows whatever size is asked for. The painter's pen, brush and
 * font carry over from one step to the next, and cloud() changes them too, so each step sets those
 * it depends on.
 */
#include "DevServerInsuranceAd.h"

#include <QFont>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {
// The size is in pixels, not points, so that the letters scale with the image and not with the
// screen's resolution. It must be above zero: the smallest text uses int(w * 0.034), which needs a
// width of at least 30.
QFont font(int pixels, bool bold)
{
    QFont f;
    // Tried in order; the first two have Chinese letters, and the last leaves the choice to the
    // system.
    f.setFamilies({QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("sans-serif")});
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// Three overlapping ellipses around at, reaching 1.4 sizes to the left and 1.5 to the right. The
// white is translucent, so the overlaps look denser. The painter is left without a pen and with
// this brush.
void cloud(QPainter &p, const QPointF &at, qreal size)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 200));
    p.drawEllipse(at, size, size * 0.6);
    p.drawEllipse(at + QPointF(size * 0.8, size * 0.15), size * 0.7, size * 0.45);
    p.drawEllipse(at + QPointF(-size * 0.8, size * 0.2), size * 0.6, size * 0.4);
}

// A closed outline from the top centre down the left side to the point and back up the right. The
// last two curves mirror the first two, so a change to one side needs the same change on the
// other.
QPainterPath shield(const QRectF &box)
{
    QPainterPath path(QPointF(box.center().x(), box.top()));
    path.cubicTo(box.left() + box.width() * 0.3, box.top() + box.height() * 0.12, box.left(), box.top() + box.height() * 0.1,
                 box.left(), box.top() + box.height() * 0.18);
    // Its first control point lies straight below the point where the last curve ended, whose own
    // control point lay straight above, so the side passes through without a corner.
    path.cubicTo(box.left(), box.top() + box.height() * 0.65, box.center().x() - box.width() * 0.2, box.bottom() - box.height() * 0.1,
                 box.center().x(), box.bottom());
    path.cubicTo(box.center().x() + box.width() * 0.2, box.bottom() - box.height() * 0.1, box.right(),
                 box.top() + box.height() * 0.65, box.right(), box.top() + box.height() * 0.18);
    path.cubicTo(box.right(), box.top() + box.height() * 0.1, box.left() + box.width() * 0.7, box.top() + box.height() * 0.12,
                 box.center().x(), box.top());
    return path;
}
} // namespace

QImage DevServerInsuranceAd::draw(int width, int height)
{
    // A new QImage holds undefined pixels; the sky below has to cover the whole of it before
    // anything else is drawn.
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const qreal w = width;
    const qreal h = height;
    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, QColor(0x3a, 0x9b, 0xf0));
    sky.setColorAt(0.55, QColor(0x8e, 0xd0, 0xfb));
    sky.setColorAt(1, QColor(0xe8, 0xf6, 0xff));
    p.fillRect(image.rect(), sky);
    // Clouds only in the sky above the words.
    cloud(p, {w * 0.16, h * 0.08}, w * 0.07);
    cloud(p, {w * 0.86, h * 0.05}, w * 0.06);

    // The shield that guards a child, with a check mark.
    const QRectF guard(w * 0.62, h * 0.17, w * 0.3, h * 0.26);
    p.setPen(QPen(Qt::white, w * 0.012));
    QLinearGradient gold(guard.topLeft(), guard.bottomRight());
    gold.setColorAt(0, QColor(0xff, 0xd2, 0x4a));
    gold.setColorAt(1, QColor(0xff, 0x9a, 0x1f));
    p.setBrush(gold);
    p.drawPath(shield(guard));
    QPainterPath check(guard.center() + QPointF(-guard.width() * 0.2, 0));
    check.lineTo(guard.center() + QPointF(-guard.width() * 0.04, guard.height() * 0.14));
    check.lineTo(guard.center() + QPointF(guard.width() * 0.24, -guard.height() * 0.16));
    p.setPen(QPen(Qt::white, w * 0.03, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Without this the gold brush would still be set and would fill the area the open check path
    // spans.
    p.setBrush(Qt::NoBrush);
    p.drawPath(check);

    // The card of benefits.
    const QRectF card(w * 0.06, h * 0.5, w * 0.88, h * 0.36);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 235));
    p.drawRoundedRect(card, w * 0.04, w * 0.04);
    const QRectF button(w * 0.2, h * 0.895, w * 0.6, h * 0.075);
    p.setBrush(QColor(0xff, 0x7a, 0x2f));
    p.drawRoundedRect(button, button.height() / 2, button.height() / 2);
    // Dots and benefit texts both use this height. For an image 900 high the card is 324 high and
    // a row 108, which puts the dots at 504, 612 and 720.
    const qreal rowHeight = card.height() / 3;
    for (int row = 0; row < 3; ++row) {
        const QPointF dot(card.left() + w * 0.08, card.top() + rowHeight * (row + 0.5));
        p.setBrush(QColor(0x3a, 0x9b, 0xf0));
        p.setPen(Qt::NoPen);
        p.drawEllipse(dot, w * 0.025, w * 0.025);
    }
    // Qt cannot use fonts without a QGuiApplication, so font() and drawText() may only be called
    // after this point. With no application at all, the cast gives null as well.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return image;

    p.setPen(Qt::white);
    p.setFont(font(int(w * 0.075), true));
    p.drawText(QRectF(w * 0.07, h * 0.14, w * 0.6, h * 0.1), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("守护孩子"));
    p.drawText(QRectF(w * 0.07, h * 0.24, w * 0.6, h * 0.1), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("每一天"));
    p.setFont(font(int(w * 0.034), false));
    p.drawText(QRectF(w * 0.07, h * 0.35, w * 0.6, h * 0.06), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("学生幼儿意外伤害保险"));
    // The sum follows its caption on the words' side, clear of the shield.
    const QFont captionFont = font(int(w * 0.036), false);
    // At a width of 640 the line runs from 44.8 to 377.6, and the shield begins at 396.8.
    const QRectF sumLine(w * 0.07, h * 0.41, guard.left() - w * 0.1, h * 0.08);
    p.setFont(captionFont);
    QRectF caption;
    // drawText() reports the space the caption took, which the sum needs for its left edge; the
    // caption must be drawn first.
    p.drawText(sumLine, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("最高保额"), &caption);
    p.setPen(QColor(0xff, 0x6a, 0x1f));
    p.setFont(font(int(w * 0.06), true));
    p.drawText(sumLine.adjusted(caption.width() + w * 0.02, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("40000元"));
    const QStringList benefits{QStringLiteral("意外身故、残疾保障"), QStringLiteral("意外医疗费用报销"),
                               QStringLiteral("绑定手表即可参保")};
    p.setPen(QColor(0x44, 0x44, 0x44));
    p.setFont(font(int(w * 0.036), false));
    // Must stay at three texts, the number of dots and of rows the card is divided into.
    for (int row = 0; row < benefits.size(); ++row)
        p.drawText(QRectF(card.left() + w * 0.14, card.top() + rowHeight * row, card.width() - w * 0.16, rowHeight),
                   Qt::AlignLeft | Qt::AlignVCenter, benefits.at(row));
    p.setPen(Qt::white);
    p.setFont(font(int(w * 0.04), true));
    p.drawText(button, Qt::AlignCenter, QStringLiteral("免费领取"));
    return image;
}
