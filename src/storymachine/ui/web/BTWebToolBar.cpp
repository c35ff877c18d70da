/*
 * Builds a bar with back, forward and refresh buttons over a stretched picture and passes clicks
 * on to a delegate. The bar knows nothing of a page: the owner tells it through the two enable
 * setters whether back and forward are possible, and carries out what the clicks ask for. The
 * geometry and the background are worked out in resizeEvent(), so they follow every new size.
 */
#include "BTWebToolBar.h"

#include "BundleUtil.h"

#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace {
// The bar picture keeps its left 160 and top 3 points; the rest stretches.
constexpr int kCapLeft = 160;
constexpr int kCapTop = 3;

// The picture drawn over the size, its caps kept (a nine-patch with right and bottom caps of one
// point, as the stretchable picture's single stretching column and row).
QPixmap stretched(const QPixmap &picture, const QSize &size)
{
    // Without a picture or an area there is nothing to scale, and the empty result leaves the
    // background blank.
    if (picture.isNull() || size.isEmpty())
        return {};
    // The caps are given in points but the picture's size in device pixels, so it is converted
    // first: 400 x 88 pixels at ratio 2 are 200 x 44 points.
    const qreal ratio = picture.devicePixelRatio();
    const QSize points = (QSizeF(picture.size()) / ratio).toSize();
    // Leaves at least one column to stretch. A picture 100 points wide gets a cap of 99 and a rest
    // of 1, not a negative rest.
    const int capLeft = qMin(kCapLeft, points.width() - 1);
    const int capTop = qMin(kCapTop, points.height() - 1);
    QPixmap out(size * ratio);
    // With the ratio set, the painter works in points, and the target rectangles below need no
    // conversion.
    out.setDevicePixelRatio(ratio);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    // Source rectangles are read in the picture's own pixels, so only these are multiplied by the
    // ratio.
    const auto source = [ratio](int x, int y, int w, int h) { return QRectF(x * ratio, y * ratio, w * ratio, h * ratio); };
    const int restWidth = points.width() - capLeft;
    const int restHeight = points.height() - capTop;
    // Four pieces: the corner keeps its size, the top stretches sideways, the left side stretches
    // downwards and the rest both ways. For a picture of 200 x 44 points over 375 x 49, the top
    // piece goes from 40 x 3 to 215 x 3 and the left one from 160 x 41 to 160 x 46.
    painter.drawPixmap(QRectF(0, 0, capLeft, capTop), picture, source(0, 0, capLeft, capTop));
    painter.drawPixmap(QRectF(capLeft, 0, size.width() - capLeft, capTop), picture, source(capLeft, 0, restWidth, capTop));
    painter.drawPixmap(QRectF(0, capTop, capLeft, size.height() - capTop), picture, source(0, capTop, capLeft, restHeight));
    painter.drawPixmap(QRectF(capLeft, capTop, size.width() - capLeft, size.height() - capTop), picture,
                       source(capLeft, capTop, restWidth, restHeight));
    return out;
}
} // namespace

BTWebToolBar::BTWebToolBar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("BTWebToolBar"));
    initWebToolBarUI();
}

void BTWebToolBar::initWebToolBarUI()
{
    mBackground = new QLabel(this);
    mBackground->setObjectName(QStringLiteral("BTWebToolBarBackground"));
    mGoBackBtn = button(QStringLiteral("webtoolbar_previous_normal43.png"), QStringLiteral("webtoolbar_previous_disabled43.png"),
                        &BTWebToolBar::goBackClicked);
    mGoBackBtn->setObjectName(QStringLiteral("BTWebToolBarBack"));
    mGoBackBtn->setEnabled(false);
    mGoForwardBtn = button(QStringLiteral("webtoolbar_next_normal43.png"), QStringLiteral("webtoolbar_next_disabled43.png"),
                           &BTWebToolBar::goForwardClicked);
    mGoForwardBtn->setObjectName(QStringLiteral("BTWebToolBarForward"));
    mGoForwardBtn->setEnabled(false);
    mRefreshBtn = button(QStringLiteral("webtoolbar_refresh43.png"), {}, &BTWebToolBar::goRefreshClicked);
    mRefreshBtn->setObjectName(QStringLiteral("BTWebToolBarRefresh"));
    // Appended to the sheet from button(), because setStyleSheet() replaces the whole text.
    mRefreshBtn->setStyleSheet(mRefreshBtn->styleSheet() + QStringLiteral("QPushButton:disabled { color: grey; }"));
}

QPushButton *BTWebToolBar::button(const QString &normal, const QString &disabled, void (BTWebToolBar::*action)())
{
    auto *button = new QPushButton(this);
    // A click on the bar leaves the keyboard focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    button->setFlat(true);
    button->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; padding: 0; }"));
    const QPixmap normalPicture = BundleUtil::imageFromBundleImageNamed(normal);
    QIcon icon(normalPicture);
    // Without a picture for the disabled state, QIcon derives one from the normal picture.
    if (!disabled.isEmpty())
        icon.addPixmap(BundleUtil::imageFromBundleImageNamed(disabled), QIcon::Disabled);
    button->setIcon(icon);
    // The icon is shown at the picture's size in points. A picture that failed to load leaves the
    // default size, since a null size would be of no use.
    if (!normalPicture.isNull())
        button->setIconSize((QSizeF(normalPicture.size()) / normalPicture.devicePixelRatio()).toSize());
    connect(button, &QPushButton::clicked, this, action);
    return button;
}

void BTWebToolBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int h = height();
    mBackground->setGeometry(0, 0, width(), h);
    // Drawn anew for each size, as stretching the finished picture again would distort its caps.
    mBackground->setPixmap(stretched(BundleUtil::imageFromBundleImageNamed(QStringLiteral("voviVevi_Bottom.png")), size()));
    mGoBackBtn->setGeometry(0, 0, kButtonWidth, h);
    mGoForwardBtn->setGeometry(kButtonWidth, 0, kButtonWidth, h);
    // Placed from the right edge: in a bar 375 wide the button starts at 295, while back and
    // forward fill 0 to 160.
    mRefreshBtn->setGeometry(width() - kButtonWidth, 0, kButtonWidth, h);
}

void BTWebToolBar::setGoBackEnable(bool enable)
{
    mGoBackBtn->setEnabled(enable);
}

void BTWebToolBar::setGoForwardEnable(bool enable)
{
    mGoForwardBtn->setEnabled(enable);
}

void BTWebToolBar::goBackClicked()
{
    // Without a delegate the click is dropped; the other handlers do the same.
    if (mEventDelegate)
        mEventDelegate->webToolbarGoBack();
}

void BTWebToolBar::goForwardClicked()
{
    if (mEventDelegate)
        mEventDelegate->webToolbarGoForward();
}

void BTWebToolBar::goRefreshClicked()
{
    if (mEventDelegate)
        mEventDelegate->webToolbarRefresh();
}

void BTWebToolBar::goMoreClicked()
{
    if (mEventDelegate)
        mEventDelegate->webToolbarMore();
}
