/*
 * Draws scroll bars and push button panels itself and leaves the other controls to Fusion.
 * install() sets the style and its palette for the whole application; after that Qt calls the
 * overrides as widgets are polished, measured and painted. subControlRect is the one source of
 * scroll bar geometry: drawComplexControl paints the handle from it and Qt finds the part under
 * the mouse with it, so what is seen and what can be grabbed stay together.
 */
#include "QZ_AppStyle.h"

#include "QZ_AppColors.h"
#include "QZ_ViewStyle.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOption>

namespace {
const QColor kButtonFill(248, 248, 248);
const QColor kButtonPressed(228, 228, 228);
const QColor kButtonBorder(214, 214, 214);
const QColor kScrollHandle(0, 0, 0, 90);
} // namespace

// The proxy takes ownership of the Fusion style, which serves as the base on every platform.
QZ_AppStyle::QZ_AppStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

void QZ_AppStyle::install()
{
    // The application takes ownership of the style. The palette reads the accent colour at this
    // moment, so a later change of that colour does not reach the highlight by itself.
    auto *style = new QZ_AppStyle;
    QApplication::setStyle(style);
    QApplication::setPalette(style->standardPalette());
}

QColor QZ_AppStyle::backdropColor()
{
    return QColor(0, 0, 0, 90);
}

QColor QZ_AppStyle::pickerSelectionColor()
{
    QColor band = QZ_ViewStyle::accentColor();
    // 28 of 255 is about 11 percent, light enough for the row's text to show through.
    band.setAlpha(28);
    return band;
}

QPalette QZ_AppStyle::standardPalette() const
{
    // Roles not named here keep Fusion's colours. Setting a role without a group writes it for the
    // active, inactive and disabled groups alike.
    QPalette palette = QProxyStyle::standardPalette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Button, kButtonFill);
    palette.setColor(QPalette::WindowText, QZ_AppColors::kStrongText);
    palette.setColor(QPalette::Text, QZ_AppColors::kStrongText);
    palette.setColor(QPalette::Highlight, QZ_ViewStyle::accentColor());
    palette.setColor(QPalette::HighlightedText, Qt::white);
    return palette;
}

// Only labels still on automatic format are switched to plain text; one that asks for rich text
// explicitly keeps it.
void QZ_AppStyle::polish(QWidget *widget)
{
    QProxyStyle::polish(widget);
    // Labels show plain text: much of it comes from peers (place names, album and story titles, a
    // page's alert), and none of the application's own needs markup.
    if (auto *label = qobject_cast<QLabel *>(widget); label && label->textFormat() == Qt::AutoText)
        label->setTextFormat(Qt::PlainText);
    // A raised button the style draws names its action in the accent colour; buttons with a look
    // of their own keep it.
    auto *button = qobject_cast<QPushButton *>(widget);
    if (button && !button->isFlat() && button->styleSheet().isEmpty()) {
        // Starts from the button's own palette so that its other roles survive.
        QPalette palette = button->palette();
        palette.setColor(QPalette::ButtonText, QZ_ViewStyle::accentColor());
        button->setPalette(palette);
    }
}

int QZ_AppStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    switch (metric) {
    case PM_ScrollBarExtent:
        return kScrollBarExtent;
    case PM_ScrollBarSliderMin:
        return 30;
    // A pressed button's content stays in place; the darker fill from drawPrimitive shows the
    // press instead.
    case PM_ButtonShiftHorizontal:
    case PM_ButtonShiftVertical:
        return 0;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

int QZ_AppStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                           QStyleHintReturn *returnData) const
{
    // Non-transient bars take up room of their own beside the content instead of fading in over
    // it.
    if (hint == SH_ScrollBar_Transient)
        return 0;
    if (hint == SH_ScrollBar_ContextMenu)
        return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

// Splits the bar into the part before the handle, the handle and the part after it. For a vertical
// bar 400 long with range 0 to 600 and page 200, the handle is 400 * 200 / 800 = 100. At position
// 300 it starts at 150, leaving 150 on either side.
QRect QZ_AppStyle::subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl subControl,
                                  const QWidget *widget) const
{
    const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
    if (control != CC_ScrollBar || !bar)
        return QProxyStyle::subControlRect(control, option, subControl, widget);
    // No arrows: the groove is the whole bar, the handle sized by the page it shows.
    const bool horizontal = bar->orientation == Qt::Horizontal;
    const QRect whole = bar->rect;
    const int length = horizontal ? whole.width() : whole.height();
    const int range = bar->maximum - bar->minimum;
    // The product is taken in 64 bits because length times page can exceed an int. With nothing to
    // scroll the handle fills the bar, which also keeps the divisor above zero.
    int handle = range > 0 ? int(qint64(length) * bar->pageStep / (range + bar->pageStep)) : length;
    // Keeps the handle large enough to grab in long lists: 400 * 200 / 20200 gives 3, raised to
    // 30. The position is then mapped onto the remaining 370, so both ends can still be reached.
    handle = qBound(pixelMetric(PM_ScrollBarSliderMin, option, widget), handle, length);
    const int start = sliderPositionFromValue(bar->minimum, bar->maximum, bar->sliderPosition, length - handle,
                                              bar->upsideDown);
    const QRect slider = horizontal ? QRect(whole.x() + start, whole.y(), handle, whole.height())
                                    : QRect(whole.x(), whole.y() + start, whole.width(), handle);
    switch (subControl) {
    case SC_ScrollBarSlider:
        return slider;
    case SC_ScrollBarGroove:
        return whole;
    case SC_ScrollBarAddPage:
        // QRect's right() and bottom() are the last pixel inside, so the part after the handle
        // starts one further on and the parts meet without gap or overlap.
        return horizontal ? QRect(slider.right() + 1, whole.y(), whole.right() - slider.right(), whole.height())
                          : QRect(whole.x(), slider.bottom() + 1, whole.width(), whole.bottom() - slider.bottom());
    case SC_ScrollBarSubPage:
        return horizontal ? QRect(whole.x(), whole.y(), slider.x() - whole.x(), whole.height())
                          : QRect(whole.x(), whole.y(), whole.width(), slider.y() - whole.y());
    // The arrows and other parts get an empty rectangle and so cannot be hit.
    default:
        return {};
    }
}

void QZ_AppStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                                     const QWidget *widget) const
{
    if (control != CC_ScrollBar) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    // One pixel is left free all round: a bar 6 thick shows a handle 4 thick with radius 2. The
    // groove is not painted.
    const QRect slider = subControlRect(control, option, SC_ScrollBarSlider, widget).adjusted(1, 1, -1, -1);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(kScrollHandle);
    const qreal radius = qMin(slider.width(), slider.height()) / 2.0;
    painter->drawRoundedRect(QRectF(slider), radius, radius);
    painter->restore();
}

void QZ_AppStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                const QWidget *widget) const
{
    // No focus rectangle is drawn on any control that asks the style for one.
    if (element == PE_FrameFocusRect)
        return;
    if (element != PE_PanelButtonCommand) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    // A checked button looks the same as one being pressed.
    const bool down = option->state.testAnyFlags(State_Sunken | State_On);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(kButtonBorder, 1));
    painter->setBrush(down ? kButtonPressed : kButtonFill);
    // Moving in by half a pixel centres the 1-wide pen on whole pixels, so the straight edges stay
    // sharp and inside the rectangle.
    painter->drawRoundedRect(QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5), kButtonRadius, kButtonRadius);
    painter->restore();
}
