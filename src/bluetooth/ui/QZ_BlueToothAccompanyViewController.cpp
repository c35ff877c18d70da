/*
 * Shows one watch's accompany state over a radar sweep and lets the guardian close it or leave it
 * running. Loading builds the controls, subscribes to the engine's change event and then reads the
 * state once by hand; from there each event leads to a fresh query of the engine by the IMEI in
 * the device info. Only the close button acts on the engine, and both buttons leave through the
 * same back action. The sweep view's pointer doubles as the sign that the page has been loaded.
 */
#include "QZ_BlueToothAccompanyViewController.h"

#include "QZ_AnalyticsService.h"
#include "QZ_BlueToothEngine.h"
#include "QZ_BluetoothAccompany.h"
#include "QZ_Localizable.h"
#include "QZ_NavigationController.h"
#include "QZ_RadarSweepView.h"
#include "QZ_SocketKeys.h"
#include "QZ_ViewStyle.h"
#include "QZ_AppEvent.h"
#include "QZ_WatchPortrait.h"

#include <QLabel>
#include <QPushButton>

namespace {
constexpr int kButtonWidth = 120;
// The pill's round ends hold no text.
constexpr int kButtonTextInset = 28;
constexpr int kButtonHeight = 40;
constexpr int kButtonGap = 10;
constexpr int kButtonsBelowCentre = 150;
constexpr int kHeadCentreFromTop = 100;
const QString kAnalyticsPage = QStringLiteral("B");

// The button fills its box from the box's own corner, so layoutControls moves only the boxes. The
// box is its parent and deletes it.
QPushButton *buttonIn(QWidget *box, const QString &title)
{
    auto *button = new QPushButton(title, box);
    button->setObjectName(QStringLiteral("accompanyButton"));
    button->setGeometry(0, 0, kButtonWidth, kButtonHeight);
    button->setFont(QZ_ViewStyle::systemFontFitting(title, kButtonWidth - kButtonTextInset, 16, 11));
    button->setStyleSheet(QStringLiteral(
        "QPushButton { border: none; color: white; border-image: url(:/images/qz_blueBtnBack.svg); }"));
    return button;
}
} // namespace

QZ_BlueToothAccompanyViewController::QZ_BlueToothAccompanyViewController(const QVariantMap &deviceInfo, QWidget *parent)
    : QZ_BaseViewController(parent), mDeviceInfo(deviceInfo)
{
}

QZ_BlueToothAccompanyViewController::~QZ_BlueToothAccompanyViewController()
{
    // The subscribed lambda holds a bare this, so it must be gone before the page is; otherwise a
    // later event would call into a destroyed object.
    QZ_AppEvent<QZ_AccompanyChanged>::unsubscribe(this);
}

void QZ_BlueToothAccompanyViewController::viewDidLoad()
{
    QZ_BaseViewController::viewDidLoad();
    if (QZ_NavigationController *navigation = navigationController())
        navigation->setNavigationBarHidden(true);
    mScanImageView = new QZ_RadarSweepView(this);
    initUI();
    // Subscribed only after initUI, because updateChildStatus uses the head label without a null
    // check.
    QZ_AppEvent<QZ_AccompanyChanged>::subscribe(this, [this](const QZ_AccompanyChanged &) { updateChildStatus(); });
    mScanImageView->setAnimationSwitch(true);
    // A watch that connected before the page opened may send no further event, so the present
    // state is asked for here.
    updateChildStatus();
    layoutControls();
}

void QZ_BlueToothAccompanyViewController::initUI()
{
    mBackBox = new QWidget(this);
    mBackGroudBox = new QWidget(this);
    for (QWidget *box : {mBackBox, mBackGroudBox})
        box->setAttribute(Qt::WA_TranslucentBackground);
    mBackBtn = buttonIn(mBackBox, QZ_Localizable::text("关闭"));
    mBackGroudBtn = buttonIn(mBackGroudBox, QZ_Localizable::text("后台运行"));
    connect(mBackBtn, &QPushButton::clicked, this, &QZ_BlueToothAccompanyViewController::backAction);
    connect(mBackGroudBtn, &QPushButton::clicked, this, &QZ_BlueToothAccompanyViewController::backGroudAction);

    // Made here, put on the page only while the watch is connected.
    mChildLogoImage = new QLabel(this);
    mChildLogoImage->setObjectName(QStringLiteral("childLogoImage"));
    mChildLogoImage->resize(kHeadSide, kHeadSide);
    mChildLogoImage->hide();
    showHeadImage();
}

// The wearer's head as a circle; without one the default head, square.
void QZ_BlueToothAccompanyViewController::showHeadImage()
{
    mChildLogoImage->setPixmap(QZ_WatchPortrait::of(mDeviceInfo, kHeadSide, devicePixelRatioF()));
}

void QZ_BlueToothAccompanyViewController::layoutControls()
{
    // A resize can arrive before viewDidLoad has made the controls; viewDidLoad lays them out
    // itself at its end.
    if (!mScanImageView)
        return;
    mScanImageView->setGeometry(rect());
    mScanImageView->lower();
    // Centres the two buttons with their gap as one block: at a width of 320 it is 250 wide, so
    // left is 35, the second button starts at 165 and ends at 285, 35 short of the edge.
    const int left = (width() - (2 * kButtonWidth + kButtonGap)) / 2;
    const int top = height() / 2 + kButtonsBelowCentre;
    mBackBox->setGeometry(left, top, kButtonWidth, kButtonHeight);
    mBackGroudBox->setGeometry(left + kButtonWidth + kButtonGap, top, kButtonWidth, kButtonHeight);
    // The constant names the head's centre, so half its side comes off: the top edge lies at 100 -
    // 30 = 70.
    mChildLogoImage->move((width() - kHeadSide) / 2, kHeadCentreFromTop - kHeadSide / 2);
}

void QZ_BlueToothAccompanyViewController::resizeEvent(QResizeEvent *event)
{
    QZ_BaseViewController::resizeEvent(event);
    layoutControls();
}

void QZ_BlueToothAccompanyViewController::viewDidAppear()
{
    QZ_BaseViewController::viewDidAppear();
    // Needed for a return to the page after viewWillDisappear stopped the sweep; on the first
    // showing it already runs and the call changes nothing.
    mScanImageView->setAnimationSwitch(true);
    QZ_AnalyticsService::shared().beginLogPageView(kAnalyticsPage);
}

void QZ_BlueToothAccompanyViewController::viewWillDisappear()
{
    QZ_BaseViewController::viewWillDisappear();
    mScanImageView->setAnimationSwitch(false);
    QZ_AnalyticsService::shared().endLogPageView(kAnalyticsPage);
}

// 2 shows the head, 0 takes it away; while connecting (1) it stays as it is.
void QZ_BlueToothAccompanyViewController::updateChildStatus()
{
    const int state = QZ_BlueToothEngine::shareQZBlueTooth()->getConnectStatusByImei(
        mDeviceInfo.value(QZ_SocketKeys::kImei).toString());
    // The head is redrawn only on the change from hidden to shown, so repeated events while
    // connected cost nothing. isHidden tells of the label's own hide() and holds even when the
    // page itself is not on screen, where isVisible would be false in both cases.
    if (state == 2 && mChildLogoImage->isHidden()) {
        showHeadImage();
        mChildLogoImage->show();
        mChildLogoImage->raise();
    } else if (state == 0) {
        mChildLogoImage->hide();
    }
}

void QZ_BlueToothAccompanyViewController::backAction()
{
    // The engine gets the whole device info, before the page leaves; backGroudAction differs only
    // in omitting this call.
    QZ_BlueToothEngine::shareQZBlueTooth()->offConnectBTWithInfo(mDeviceInfo);
    naviBackBtnAction();
}

void QZ_BlueToothAccompanyViewController::backGroudAction()
{
    naviBackBtnAction();
}
