/*
 * Paints a picture button in layers: the pressed background, the icon, then the title. The state
 * is worked out afresh at each paint from the enabled, pressed and selected flags, and picks the
 * picture by name, so setters need only store a value and ask for a repaint.
 */
#include "QZ_ShortcutButton.h"

#include "QZ_AppColors.h"
#include "QZ_ViewStyle.h"

#include <QPainter>

namespace {
constexpr int kIconSide = 48;
constexpr int kIconTop = 18;
constexpr int kTitleGap = 6;
constexpr int kTitleMargin = 4;
} // namespace

QZ_ShortcutButton::QZ_ShortcutButton(QWidget *parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
}

void QZ_ShortcutButton::setImage(State state, const QString &name)
{
    // Decoded when painted: most states of most buttons are never shown.
    mImageNames.insert(state, name);
    update();
}

void QZ_ShortcutButton::setHighlightedBackground(const QString &name)
{
    mHighlightedBackgroundName = name;
}

void QZ_ShortcutButton::setSelected(bool selected)
{
    mSelected = selected;
    update();
}

// The order is the precedence: disabled wins over pressed, and pressed over selected, so a
// selected button shows its highlighted picture while held down.
QZ_ShortcutButton::State QZ_ShortcutButton::currentState() const
{
    if (!isEnabled())
        return Disabled;
    if (isDown())
        return Highlighted;
    return mSelected ? Selected : Normal;
}

QString QZ_ShortcutButton::currentImageName() const
{
    const State state = currentState();
    return mImageNames.contains(state) ? mImageNames.value(state) : mImageNames.value(Normal);
}

void QZ_ShortcutButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (isDown() && !mHighlightedBackgroundName.isEmpty())
        painter.drawPixmap(rect(), QZ_ViewStyle::image(mHighlightedBackgroundName));
    const QPixmap icon = QZ_ViewStyle::image(currentImageName());
    if (!icon.isNull())
        painter.drawPixmap(QRect((width() - kIconSide) / 2, kIconTop, kIconSide, kIconSide), icon);
    if (text().isEmpty())
        return;
    // The title shrinks until its two lines fit the cell's width.
    const QRect titleRect(kTitleMargin, kIconTop + kIconSide + kTitleGap, width() - 2 * kTitleMargin,
                          height() - kIconTop - kIconSide - kTitleGap);
    QFont font = QZ_ViewStyle::systemFont(mFontPoints);
    // Tries each size from mFontPoints down to 9 and stops at the first that fits; from 14 that is
    // at most six tries. If none fits, 9 is used. The width test catches a single word too long to
    // wrap.
    for (int points = mFontPoints; points > 8; --points) {
        font = QZ_ViewStyle::systemFont(points);
        const QRect needed = QFontMetrics(font).boundingRect(titleRect, Qt::AlignHCenter | Qt::TextWordWrap, text());
        if (needed.width() <= titleRect.width() && needed.height() <= 2 * QFontMetrics(font).lineSpacing())
            break;
    }
    painter.setFont(font);
    painter.setPen(QZ_AppColors::kTitleBlue);
    painter.drawText(titleRect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, text());
}
