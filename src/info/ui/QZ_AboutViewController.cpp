/*
 * Shows a version label above a short list of rows and turns a tap into an action. viewDidLoad
 * creates the widgets and the titles, and resizeEvent places them. A tap travels as a row number
 * from the list to tableViewDidSelectRow and on to that row's action. The order of the titles must
 * match the Row enum, because the number alone picks the action.
 */
#include "QZ_AboutViewController.h"

#include "QZLib.h"
#include "QZ_AboutVersionText.h"
#include "QZ_AnalyticsService.h"
#include "QZ_AppColors.h"
#include "QZ_AppShareSheet.h"
#include "QZ_CommonMethod.h"
#include "QZ_ComplaintAddress.h"
#include "QZ_ContactUsViewController.h"
#include "QZ_DeploymentConfig.h"
#include "QZ_DeviceInfo.h"
#include "QZ_Localizable.h"
#include "QZ_NavigationController.h"
#include "QZ_ScreenFactoryTable.h"
#include "QZ_SystemConfig.h"
#include "QZ_ViewStyle.h"

#include <QDebug>
#include <QLabel>
#include <QListWidget>

namespace {
// The same code must open and close a page view, or the two analytics calls would not pair up.
const QString kPageCode = QStringLiteral("A");
constexpr int kVersionTop = 30;
constexpr int kVersionHeight = 30;
constexpr int kHeaderHeight = 10;
constexpr int kRowHeight = 44;
} // namespace

QZ_AboutViewController::QZ_AboutViewController(QWidget *parent) : QZ_BaseViewController(parent)
{
    setObjectName(QStringLiteral("QZ_AboutViewController"));
}

void QZ_AboutViewController::viewDidLoad()
{
    QZ_BaseViewController::viewDidLoad();
    setTitle(QZ_Localizable::text("关于"));
    // The selector names the class, so the ground colour does not spread to the child widgets.
    setStyleSheet(QStringLiteral("QZ_AboutViewController { background: %1; }")
        .arg(QZ_AppColors::kInfoGround.name()));

    mVersionLabel_ = new QLabel(this);
    mVersionLabel_->setObjectName(QStringLiteral("mVersionLabel"));
    mVersionLabel_->setAlignment(Qt::AlignCenter);
    mVersionLabel_->setFont(QZ_ViewStyle::systemFont(16));
    mVersionLabel_->setText(QZ_AboutVersionText::text(QZ_Localizable::text("露维塔"), QZ_DeviceInfo::appShortVersion(),
                                                      QZ_DeviceInfo::appBundleVersion(),
                                                      QZ_SystemConfig::shareSystemConfig()->getVersionType()));

    // These two rows come first in every edition. The optional ones are appended after them, so
    // the Row numbers of the first two stay valid when the others are absent.
    mTitleArr_ = {QZ_Localizable::text("用户协议"), QZ_Localizable::text("联系我们")};
    if (!QZ_SystemConfig::shareSystemConfig()->isOverseaType())
        mTitleArr_ << QZ_Localizable::text("意见反馈") << QZ_Localizable::text("分享");

    mTableview_ = new QListWidget(this);
    mTableview_->setObjectName(QStringLiteral("mTableview"));
    mTableview_->setFrameShape(QFrame::NoFrame);
    // The first arg fills %1 with the number; the second call then fills %2 and %3, the lowest
    // markers left.
    mTableview_->setStyleSheet(QStringLiteral("QListWidget { background: transparent; }"
                                              "QListWidget::item { height: %1px; color: %2;"
                                              " border-bottom: 0.5px solid %3; padding-left: 15px; }")
                                   .arg(kRowHeight)
                                   .arg(QZ_AppColors::kBodyText.name(), QZ_AppColors::kLine.name()));
    mTableview_->setFont(QZ_ViewStyle::systemFont(14));
    const QPixmap arrow = QZ_ViewStyle::image(QStringLiteral("qz_arrow_right.png"));
    for (const QString &title : std::as_const(mTitleArr_)) {
        auto *item = new QListWidgetItem(title, mTableview_);
        // The hint repeats the style sheet's row height, which resizeEvent also multiplies to size
        // the list. Width 0 leaves the width to the list.
        item->setSizeHint(QSize(0, kRowHeight));
        auto *accessory = new QLabel;
        accessory->setPixmap(arrow);
        accessory->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        accessory->setContentsMargins(0, 0, 10, 0);
        // The list takes ownership of the accessory label, which is why it is created without a
        // parent.
        mTableview_->setItemWidget(item, accessory);
    }
    // Rows act on a tap and show no lasting selection.
    mTableview_->setFocusPolicy(Qt::NoFocus);
    mTableview_->setSelectionMode(QAbstractItemView::NoSelection);
    // The item is turned back into its row number, so a tap and a direct call of
    // tableViewDidSelectRow take the same path.
    connect(mTableview_, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        tableViewDidSelectRow(mTableview_->row(item));
    });
}

void QZ_AboutViewController::resizeEvent(QResizeEvent *event)
{
    QZ_BaseViewController::resizeEvent(event);
    // A resize can arrive before viewDidLoad has made the widgets; there is nothing to place then.
    if (!mVersionLabel_)
        return;
    mVersionLabel_->setGeometry(0, kVersionTop, width(), kVersionHeight);
    // The list starts at 30 + 30 + 10 + 20 = 90 pixels.
    const int tableTop = kVersionTop + kVersionHeight + kHeaderHeight + 20;
    // Four rows give 4 * 44 + 2 = 178 pixels, two rows give 90, so the list is as tall as its rows
    // and needs no scrolling.
    mTableview_->setGeometry(0, tableTop, width(), int(mTitleArr_.size()) * kRowHeight + 2);
}

void QZ_AboutViewController::viewWillAppear()
{
    QZ_BaseViewController::viewWillAppear();
    QZ_AnalyticsService::shared().beginLogPageView(kPageCode);
}

void QZ_AboutViewController::viewWillDisappear()
{
    QZ_BaseViewController::viewWillDisappear();
    QZ_AnalyticsService::shared().endLogPageView(kPageCode);
}

void QZ_AboutViewController::tableViewDidSelectRow(int row)
{
    // The bound is the list shown, not the enum: with two titles, FeedbackRow and ShareRow are
    // refused even when this is called directly.
    if (row < 0 || row >= mTitleArr_.size())
        return;
    switch (row) {
    case UserProtocolRow:
        userProtocolAction();
        break;
    case ContactRow:
        contactAction();
        break;
    case FeedbackRow:
        feedbackAction();
        break;
    case ShareRow:
        shareAction();
        // The event counts the tap on the row; it does not wait for or depend on the outcome of
        // the share.
        QZ_AnalyticsService::shared().event(QStringLiteral("SH"));
        break;
    }
    mTableview_->clearSelection();
}

void QZ_AboutViewController::userProtocolAction()
{
    pushScreen(QZ_ScreenFactoryTable::shared().createWebPage(QZ_WebPage::userAgreement()));
}

void QZ_AboutViewController::contactAction()
{
    pushScreen(new QZ_ContactUsViewController);
}

void QZ_AboutViewController::feedbackAction()
{
    QZLib *lib = QZLib::shareQZ();
    const QZ_ComplaintAddress::Phone phone{QZ_CommonMethod::getDeviceString(), QZ_DeviceInfo::systemVersion(),
                                           QZ_DeviceInfo::appShortVersion()};
    // Watch records go into the address after a login; before it an empty list stands in, and the
    // page still opens.
    const QUrl address = QZ_ComplaintAddress::build(QZ_DeploymentConfig::shared().faqHost(), phone,
                                                    lib->hasLoginSuccess() ? lib->getWatchList() : QVariantList());
    // build reports an unusable host through an invalid URL. Pushing it would open an empty page,
    // so the tap ends here with a log line.
    if (!address.isValid()) {
        qWarning() << "complaint page not opened: the deployment names no FAQ host";
        return;
    }
    // Full encoding keeps the escapes that the query made, so a space or a Chinese character in a
    // value reaches the page as part of that value.
    pushScreen(QZ_ScreenFactoryTable::shared().createWebPage(address.toString(QUrl::FullyEncoded),
                                                             QZ_Localizable::text("意见反馈")));
}

void QZ_AboutViewController::shareAction()
{
    QZ_AppShareSheet::present(this);
}
