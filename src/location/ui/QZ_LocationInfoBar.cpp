/*
 * Lays out the bar that describes the shown position and fills it on request. Positions are worked
 * out once, in the constructor, from the given width, and resizing later does not move the
 * children. The bar neither fetches data nor hides itself: taps leave as signals, and its owner
 * decides what follows.
 */
#include "QZ_LocationInfoBar.h"

#include "QZ_AppColors.h"
#include "QZ_ViewStyle.h"

#include <QLabel>
#include <QPushButton>

namespace {
constexpr int kIconCentreX = 30;
constexpr int kCloseCentreFromRight = 20;
} // namespace

QZ_LocationInfoBar::QZ_LocationInfoBar(int width, QWidget *parent)
    : QWidget(parent), mIcon(new QLabel(this)), mTitle(new QLabel(this)), mDetail(new QLabel(this)),
      mHelp(new QPushButton(this)), mClose(new QPushButton(this))
{
    // The style sheet below selects the bar by this name, so the two must change together.
    setObjectName(QStringLiteral("mNotiBackView"));
    resize(width, kHeight);
    // The background stretched except its one-point left and right edges.
    setStyleSheet(QStringLiteral("#mNotiBackView { border-image: url(:/images/qzloc_infobg.svg) 0 1 0 1 stretch stretch; }"));
    // A plain QWidget subclass paints no style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);

    const QRect icon(kIconCentreX - kIconSize / 2, (kHeight - kIconSize) / 2, kIconSize, kIconSize);
    mIcon->setObjectName(QStringLiteral("mLocTypeIV"));
    mIcon->setScaledContents(true);
    mIcon->setGeometry(icon);
    mHelp->setObjectName(QStringLiteral("locTypeHelpButton"));
    // The button lies exactly over the icon and, created after it, is stacked above and receives
    // the tap.
    mHelp->setGeometry(icon);
    mHelp->setFlat(true);
    mHelp->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    connect(mHelp, &QPushButton::clicked, this, &QZ_LocationInfoBar::helpRequested);

    const int textX = icon.right() + 1 + 10;
    // For a width of 320 the icon covers 14 to 45, so the text starts at 56 and is 228 wide. It
    // ends at 284, just where the close button begins.
    const int textWidth = width - 2 * (icon.right() + 1);
    for (QLabel *label : {mTitle, mDetail}) {
        label->setFont(QZ_ViewStyle::systemFont(14));
        // Dark on the light bar artwork.
        label->setStyleSheet(QStringLiteral("color: %1; background: transparent;")
            .arg(QZ_AppColors::kBodyText.name()));
    }
    mTitle->setObjectName(QStringLiteral("mNotiTitleLb"));
    mTitle->setGeometry(textX, 5, textWidth, 20);
    mDetail->setObjectName(QStringLiteral("mNotiDetailLb"));
    mDetail->setWordWrap(true); // at most two lines in its 40 points
    mDetail->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    mDetail->setGeometry(textX, 25, textWidth, 40);

    mClose->setObjectName(QStringLiteral("closeNotiButton"));
    mClose->setIcon(QIcon(QZ_ViewStyle::image(QStringLiteral("qzloc_close.png"))));
    mClose->setIconSize(QSize(kIconSize, kIconSize));
    mClose->setFlat(true);
    mClose->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    mClose->setGeometry(width - kCloseCentreFromRight - kIconSize / 2, icon.y(), kIconSize, kIconSize);
    connect(mClose, &QPushButton::clicked, this, &QZ_LocationInfoBar::closeRequested);
}

// Visibility is left alone. The icon's name is kept because a pixmap cannot tell which image it
// came from.
void QZ_LocationInfoBar::showContent(const QString &icon, const QString &title, const QString &detail)
{
    mIconName = icon;
    mIcon->setPixmap(QZ_ViewStyle::image(icon));
    mTitle->setText(title);
    mDetail->setText(detail);
}
