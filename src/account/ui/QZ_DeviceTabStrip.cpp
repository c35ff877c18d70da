/*
 * Builds a row of icon buttons in a scroll area and keeps track of the selected one. The picture
 * names and the selected state are stored as properties on each button, and applyIcon() draws
 * whichever name shownIcon() picks from them. A click only calls onSelect with the button. The
 * strip does not move the selection itself, so the receiver has to call selectButton().
 */
#include "QZ_DeviceTabStrip.h"

#include "QZ_CommonViewMethod.h"
#include "QZ_ViewStyle.h"

#include <QPushButton>
#include <QScrollBar>

namespace {
const char *const kNormalIcon = "normalIcon";
const char *const kSelectedIcon = "selectedIcon";
const char *const kIsSelected = "isSelected";
} // namespace

QZ_DeviceTabStrip::QZ_DeviceTabStrip(QWidget *holder, const QList<Icons> &icons,
                                     std::function<void(QPushButton *)> onSelect)
    : QScrollArea(holder)
{
    setObjectName(QStringLiteral("mIconScrollview"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setStyleSheet(QStringLiteral("background: transparent;"));
    const int height = holder->height();
    const int contentWidth = kTabWidth * int(icons.size());
    // The holder's size is read once, here, so it has to be final before the strip is built. In a
    // holder 320 wide, 3 tabs need 153 and start at x = 167, while 7 tabs need 357 and scroll over
    // the full width.
    if (contentWidth < holder->width())
        setGeometry(holder->width() - contentWidth, 0, contentWidth, height);
    else
        setGeometry(0, 0, holder->width(), height);
    auto *content = new QWidget;
    content->resize(contentWidth, height);
    for (int i = 0; i < icons.size(); ++i) {
        auto *button = new QPushButton(content);
        button->setObjectName(QStringLiteral("deviceTab_%1").arg(kFirstTag + i));
        button->setProperty("tag", kFirstTag + i);
        button->setFlat(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setGeometry(kTabWidth * i, 0, kButtonWidth, height);
        button->setIconSize(QSize(kButtonWidth - 6, height - 6));
        button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
        button->setProperty(kNormalIcon, icons.at(i).first);
        button->setProperty(kSelectedIcon, icons.at(i).second);
        connect(button, &QPushButton::clicked, this, [onSelect, button] { onSelect(button); });
        mButtons << button;
        // Needs both icon properties set above. isSelected is still unset and reads as false, so
        // the normal picture shows.
        applyIcon(button);
        QZ_CommonViewMethod::drawVerticalSepLineInBackViewWithLineColor(
            QRectF(kTabWidth * i + kButtonWidth, 5, 2, height - 10), content, {});
    }
    // The scroll area takes ownership of the content widget, and the buttons go with it.
    setWidget(content);
    if (!mButtons.isEmpty())
        selectButton(mButtons.first());
    show();
}

QString QZ_DeviceTabStrip::shownIcon(const QPushButton *button)
{
    return button->property(button->property(kIsSelected).toBool() ? kSelectedIcon : kNormalIcon).toString();
}

void QZ_DeviceTabStrip::applyIcon(QPushButton *button)
{
    button->setIcon(QIcon(QZ_ViewStyle::image(shownIcon(button))));
}

// An index out of range is ignored. The selected state is kept, so a selected button changes
// straight to its new selected picture.
void QZ_DeviceTabStrip::setIcons(int index, const Icons &icons)
{
    if (index < 0 || index >= mButtons.size())
        return;
    mButtons.at(index)->setProperty(kNormalIcon, icons.first);
    mButtons.at(index)->setProperty(kSelectedIcon, icons.second);
    applyIcon(mButtons.at(index));
}

// Passing null deselects the current button and leaves none selected.
void QZ_DeviceTabStrip::selectButton(QPushButton *button)
{
    if (mSelected && mSelected != button) {
        mSelected->setProperty(kIsSelected, false);
        applyIcon(mSelected);
    }
    mSelected = button;
    if (!button)
        return;
    button->setProperty(kIsSelected, true);
    applyIcon(button);
    // Scrolls only when the tabs are wider than the strip.
    QScrollBar *bar = horizontalScrollBar();
    // Button positions and the scroll value share the content's coordinates. In a strip 320 wide
    // at scroll 0, the seventh tab has x = 306 and ends at 357 with its gap, so the bar moves to
    // 37. Going back to the first tab, x = 0 is left of 37 and the bar returns to 0.
    const int visibleLeft = bar->value();
    const int x = button->x();
    if (x < visibleLeft)
        bar->setValue(x);
    else if (x + button->width() + 1 > visibleLeft + width())
        bar->setValue(x + button->width() + 1 - width());
}
