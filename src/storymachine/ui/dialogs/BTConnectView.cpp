/*
 * Lays out two fixed pictures and two flat buttons by hand, for the frame given at construction.
 * The one part that changes is the action button's text, which setLook swaps while recording the
 * look. The click handler reads that same recorded look to decide whether a tap reaches the
 * delegate, so text and behaviour change together.
 */
#include "BTConnectView.h"

#include "BundleUtil.h"
#include "QZ_Localizable.h"

#include <QLabel>
#include <QPushButton>

namespace {
// The label belongs to the parent widget, and the picture is stretched to the frame whatever its
// own size.
QLabel *connectPicture(const QString &name, const QRect &frame, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setGeometry(frame);
    label->setScaledContents(true);
    label->setPixmap(BundleUtil::imageFromBundleImageNamed(name));
    return label;
}
} // namespace

BTConnectView::BTConnectView(const QRect &frame, QWidget *parent)
    : QWidget(parent),
      mToy(connectPicture(QStringLiteral("hardware_conn_vedeveve_icon_blue.png"),
                          QRect(frame.width() - 90, 10, 40, 57), this)),
      mPhone(connectPicture(QStringLiteral("hardware_conn_phone_icon_blue.png"), QRect(50, 13, 31, 51), this)),
      mAction(new QPushButton(this)), mBuy(new QPushButton(QZ_Localizable::text("还没有vaz？去购买？"), this))
{
    setGeometry(frame);
    // Fills the gap between the pictures: in a frame 320 wide the phone ends at x 80, the button
    // covers 90 to 229 and the toy starts at 230.
    mAction->setGeometry(90, 25, frame.width() - 180, 30);
    mAction->setStyleSheet(QStringLiteral("QPushButton { color: rgb(64, 148, 240); border: none; font-size: 15px; }"));
    mBuy->setGeometry(0, frame.height() - 28, frame.width(), 24);
    mBuy->setStyleSheet(QStringLiteral("QPushButton { color: rgb(120, 120, 120); border: none; font-size: 13px;"
                                       " text-decoration: underline; }"));
    // The button stays enabled in each look; taps are dropped here while connecting or connected,
    // so one attempt cannot start another from this panel.
    connect(mAction, &QPushButton::clicked, this, [this] {
        if (mDelegate && mLook != Look::Connecting && mLook != Look::Connected)
            mDelegate->onConnectTapped();
    });
    // Unlike the action button, the shop link answers in every look.
    connect(mBuy, &QPushButton::clicked, this, [this] {
        if (mDelegate)
            mDelegate->onBuyTapped();
    });
    // mLook is Idle already, but the action button has no text until this call.
    setLook(Look::Idle);
}

void BTConnectView::setLook(Look look)
{
    mLook = look;
    switch (look) {
    case Look::Idle:
        mAction->setText(QZ_Localizable::text("点击连接"));
        break;
    case Look::Connecting:
        mAction->setText(QZ_Localizable::text("正在连接故事机"));
        break;
    case Look::Failed:
        mAction->setText(QZ_Localizable::text("连接失败，点击重连"));
        break;
    case Look::Connected:
        mAction->setText(QZ_Localizable::text("连接成功"));
        break;
    }
}
