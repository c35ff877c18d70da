/*
 * Shows the WiFi network currently in use and hands it to a delegate as the home's WiFi. While the
 * page is on screen a timer repeats the question; each answer replaces mWifiInfoList, from which
 * the rows are refilled, or brings up a cover when there is no network. mShowing changes at each
 * appearance and disappearance, so an answer to an earlier showing can be told apart and dropped.
 * Both buttons leave the page: one hands over the selected network, the other an empty pair.
 */
#include "QZ_NewHomeSchoolHomeWifiPageViewController.h"

#include "QZ_AppColors.h"
#include "QZ_CurrentWifi.h"
#include "QZ_HomeSchoolCellParts.h"
#include "QZ_HomeSchoolLog.h"
#include "QZ_KeyWindow.h"
#include "QZ_Localizable.h"
#include "QZ_NewHomeSchoolHomeWifiPageTableViewCell.h"
#include "QZ_Timer.h"

#include <QDebug>
#include <QLabel>
#include <QPushButton>

namespace Parts = QZ_HomeSchoolCellParts;

namespace {
constexpr int kHintTop = 20;
// Room for both buttons: 16 above, 44, a gap of 12, 44 and 16 below make 132.
constexpr int kControlHeight = 132;
constexpr int kButtonHeight = 44;
const QString kSsid = QStringLiteral("SSID");
const QString kBssid = QStringLiteral("BSSID");
const char *const kHint = "准确设置家的WiFi能够更准确的定位手表用户是否到家。\n\n请确认已开启WiFi连接选项，然后选择家中或附近的固定WiFi网络。";
} // namespace

QZ_NewHomeSchoolHomeWifiPageViewController::QZ_NewHomeSchoolHomeWifiPageViewController(QWidget *parent)
    : QZ_BaseViewController(parent)
{
}

bool QZ_NewHomeSchoolHomeWifiPageViewController::isRefreshing() const
{
    // The timer exists only between viewWillAppear and viewWillDisappear, so the pointer is
    // checked first.
    return mReGetWifiInfoTimer && mReGetWifiInfoTimer->isActive();
}

void QZ_NewHomeSchoolHomeWifiPageViewController::viewDidLoad()
{
    QZ_BaseViewController::viewDidLoad();
    setStyleSheet(QStringLiteral("QZ_NewHomeSchoolHomeWifiPageViewController { background: white; }"));
    setAttribute(Qt::WA_StyledBackground);
    setTitle(QZ_Localizable::text("家的WiFi"));
    initView();
}

void QZ_NewHomeSchoolHomeWifiPageViewController::initView()
{
    mHint = Parts::label(this, 13, QZ_AppColors::kCellText);
    mHint->setObjectName(QStringLiteral("hintLabel"));
    mHint->setWordWrap(true);
    mHint->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    mHint->setText(QZ_Localizable::text(kHint));

    mTable = new QWidget(this);
    mTable->setObjectName(QStringLiteral("mainTableView"));

    mControl = new QWidget(this);
    mControl->setObjectName(QStringLiteral("controlView"));
    mBottomLine = Parts::line(mControl, QZ_AppColors::kLine);
    mBottomLine->setObjectName(QStringLiteral("bottomLineImageView"));
    mSaveButton = new QPushButton(QZ_Localizable::text("设置为家的WiFi"), mControl);
    mSaveButton->setObjectName(QStringLiteral("saveButton"));
    mSaveButton->setFont(QZ_ViewStyle::systemFont(16));
    mSaveButton->setStyleSheet(QStringLiteral("QPushButton { border: none; color: white; border-image: url(:/images/qzhs_btnenablebg.svg); }"));
    connect(mSaveButton, &QPushButton::clicked, this, &QZ_NewHomeSchoolHomeWifiPageViewController::saveButtonAction);
    mCancelButton = new QPushButton(QZ_Localizable::text("稍后设置"), mControl);
    mCancelButton->setObjectName(QStringLiteral("cancelButton"));
    mCancelButton->setFont(QZ_ViewStyle::systemFont(16));
    mCancelButton->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; color: %1; }")
                                     .arg(QZ_ViewStyle::accentColor().name()));
    connect(mCancelButton, &QPushButton::clicked, this, &QZ_NewHomeSchoolHomeWifiPageViewController::cancelButtonAction);

    // Over the hint and the list while there is no network: it says the same with a picture.
    mWithoutWifi = new QWidget(this);
    mWithoutWifi->setObjectName(QStringLiteral("withoutWifiView"));
    mWithoutWifi->setAttribute(Qt::WA_StyledBackground);
    mWithoutWifi->setStyleSheet(QStringLiteral("#withoutWifiView { background: white; }"));
    mWithoutWifiImage = Parts::image(mWithoutWifi, QStringLiteral("qzhs_nowifi"));
    mWithoutWifiImage->setObjectName(QStringLiteral("withoutWifiImageView"));
    mWithoutWifiTitle = Parts::label(mWithoutWifi, 16);
    mWithoutWifiTitle->setObjectName(QStringLiteral("withoutWifiTitleLabel"));
    mWithoutWifiTitle->setAlignment(Qt::AlignCenter);
    mWithoutWifiTitle->setText(QZ_Localizable::text("当前无WiFi连接"));
    mWithoutWifiContent = Parts::label(mWithoutWifi, 13, QZ_AppColors::kCellText);
    mWithoutWifiContent->setObjectName(QStringLiteral("withoutWifiContentLabel"));
    mWithoutWifiContent->setWordWrap(true);
    mWithoutWifiContent->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    mWithoutWifiContent->setText(QZ_Localizable::text(kHint));
    // Hidden until an answer says there is no network, so the page doesn't open with a false "no
    // WiFi" message.
    mWithoutWifi->hide();
    layoutPage();
}

void QZ_NewHomeSchoolHomeWifiPageViewController::layoutPage()
{
    // A resize may come before initView has made the widgets, which then calls this itself.
    if (!mHint)
        return;
    const int width = this->width();
    // The hint wraps, so its height depends on the page width and everything below it moves along.
    // heightForWidth can return -1, which the max in the next line turns into 0.
    const int hintHeight = mHint->heightForWidth(width - 40);
    mHint->setGeometry(20, kHintTop, width - 40, std::max(hintHeight, 0));
    const int tableTop = mHint->geometry().bottom() + 1 + 20;
    mTable->setGeometry(0, tableTop, width, QZ_NewHomeSchoolHomeWifiPageTableViewCell::kRowHeight);
    // The bar sits at the bottom but never climbs above the table's top. On a page 300 high with
    // the table at 200 it starts at 200, not at 168.
    mControl->setGeometry(0, std::max(tableTop, height() - kControlHeight), width, kControlHeight);
    mBottomLine->setGeometry(0, 0, width, 1);
    mSaveButton->setGeometry(20, 16, width - 40, kButtonHeight);
    mCancelButton->setGeometry(20, 16 + kButtonHeight + 12, width - 40, kButtonHeight);
    // The cover ends where the buttons begin, so both stay usable without a network.
    mWithoutWifi->setGeometry(0, 0, width, mControl->y());
    mWithoutWifiImage->setGeometry((width - 80) / 2, 60, 80, 80);
    mWithoutWifiTitle->setGeometry(20, 160, width - 40, 24);
    // Takes what is left above the buttons, less a margin of 10: with the bar at 500 that is 294.
    // A low page gives 0 instead of a negative height.
    mWithoutWifiContent->setGeometry(30, 196, width - 60, std::max(0, mControl->y() - 196 - 10));
}

void QZ_NewHomeSchoolHomeWifiPageViewController::resizeEvent(QResizeEvent *event)
{
    QZ_BaseViewController::resizeEvent(event);
    layoutPage();
}

void QZ_NewHomeSchoolHomeWifiPageViewController::viewWillAppear()
{
    // Answers to questions asked before this moment no longer match and are dropped.
    ++mShowing;
    // Replaces a timer left from an earlier appearance, so two never run side by side; deleting
    // null is harmless.
    delete mReGetWifiInfoTimer;
    mReGetWifiInfoTimer = new QZ_Timer(this);
    connect(mReGetWifiInfoTimer, &QZ_Timer::timeout, this, &QZ_NewHomeSchoolHomeWifiPageViewController::reGetWifiInfoTimeOut);
    mReGetWifiInfoTimer->start(kRefreshMsecs);
    // The first question goes out at once; the timer alone would leave the page without data for a
    // whole interval.
    reGetWifiInfoTimeOut();
}

void QZ_NewHomeSchoolHomeWifiPageViewController::viewWillDisappear()
{
    // Nothing is asked, and no answer is shown, while another screen covers the page.
    ++mShowing;
    // Deleting the timer also stops it, and the null pointer makes isRefreshing() report false.
    delete mReGetWifiInfoTimer;
    mReGetWifiInfoTimer = nullptr;
}

void QZ_NewHomeSchoolHomeWifiPageViewController::reGetWifiInfoTimeOut()
{
    QZ_CurrentWifi *wifi = QZ_CurrentWifi::installed();
    // With no provider installed the page behaves as it does without a network and shows the
    // cover.
    if (!wifi) {
        showNetworks({});
        return;
    }
    // The count is captured by value at the time of asking. If a question goes out at 1 and the
    // page is covered and shown again, mShowing is 3 and the late answer is ignored.
    wifi->currentNetwork(this, [this, showing = mShowing](const std::optional<QZ_WifiNetwork> &network) {
        if (showing != mShowing)
            return;
        QList<QVariantMap> networks;
        // The list holds one network at most; an empty answer leaves it empty, which brings up the
        // cover.
        if (network)
            networks << QVariantMap{{kSsid, network->ssid}, {kBssid, network->bssid}};
        showNetworks(networks);
    });
}

void QZ_NewHomeSchoolHomeWifiPageViewController::showNetworks(const QList<QVariantMap> &networks)
{
    mWifiInfoList = networks;
    mWithoutWifi->setVisible(mWifiInfoList.isEmpty());
    if (mWithoutWifi->isVisible())
        mWithoutWifi->raise();
    reloadTable();
}

// Rows are reused between answers: surplus ones are deleted from the end, missing ones appended,
// so the index captured for a tap stays right.
void QZ_NewHomeSchoolHomeWifiPageViewController::reloadTable()
{
    while (mRows.size() > mWifiInfoList.size())
        delete mRows.takeLast();
    while (mRows.size() < mWifiInfoList.size()) {
        const int index = int(mRows.size());
        auto *row = new QZ_NewHomeSchoolHomeWifiPageTableViewCell(mTable);
        row->setObjectName(QStringLiteral("HomeSchoolHomeWifiPageTableView"));
        row->move(0, index * QZ_NewHomeSchoolHomeWifiPageTableViewCell::kRowHeight);
        row->radioImageView()->setPixmap(QZ_ViewStyle::image(QStringLiteral("qzhs_radioselected")));
        row->contentLabel()->setText(QZ_Localizable::text("已连接"));
        // A tap only notes the row; nothing reaches the delegate before the save button is
        // pressed.
        connect(row, &QZ_NewHomeSchoolHomeWifiPageTableViewCell::tapped, this, [this, index] { mSelectedRow = index; });
        row->show();
        mRows << row;
    }
    // Only the name can differ between answers; the picture and "已连接" are set once, when the row
    // is made.
    for (int i = 0; i < mRows.size(); ++i)
        mRows.at(i)->titleLabel()->setText(mWifiInfoList.at(i).value(kSsid).toString());
    mTable->resize(mTable->width(), int(mRows.size()) * QZ_NewHomeSchoolHomeWifiPageTableViewCell::kRowHeight);
}

void QZ_NewHomeSchoolHomeWifiPageViewController::saveButtonAction()
{
    if (auto *delegate = qobject_cast<HomeWifiPageDelegate *>(mDelegate.data())) {
        // The network may have gone since the row was chosen: with an empty list, row 0 fails the
        // test and the delegate isn't called, so nothing is overwritten from here. The page closes
        // all the same.
        if (mSelectedRow >= 0 && mSelectedRow < mWifiInfoList.size()) {
            const QVariantMap network = mWifiInfoList.at(mSelectedRow);
            delegate->saveHomeWifiSSID(network.value(kSsid).toString(), network.value(kBssid).toString());
        } else {
            qCDebug(lcHomeSchool) << "home WiFi: no network at row" << mSelectedRow << "- nothing handed back";
        }
    }
    naviBackBtnAction();
}

void QZ_NewHomeSchoolHomeWifiPageViewController::cancelButtonAction()
{
    // An empty name and address tell the delegate that no WiFi is set. This differs from saving
    // without a network, where the delegate hears nothing.
    if (auto *delegate = qobject_cast<HomeWifiPageDelegate *>(mDelegate.data()))
        delegate->saveHomeWifiSSID(QString(), QString());
    naviBackBtnAction();
}
