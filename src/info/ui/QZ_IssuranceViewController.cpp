/*
 * Asks the device server on each appearance whether the selected watch has an insurance policy and
 * shapes the page by the answer. The question remembers the watch's imei in mAskedImei;
 * insuranceAnswered matches the reply against it, stores the maps and calls showinitUI, which sets
 * the button text and the bottom line and fetches the advertising picture. The button then leads
 * either to the policy screen or, after a completed share, to the joining form. The busy indicator
 * is tracked by its handle mNetHud, from the question until a reply, a dropped link or the page's
 * end.
 */
#include "QZ_IssuranceViewController.h"

#include "QZ_AnalyticsService.h"
#include "QZ_AppColors.h"
#include "QZ_AppShareSheet.h"
#include "QZ_GlobalData.h"
#include "QZ_IssuranceSignFile.h"
#include "QZ_Localizable.h"
#include "QZ_NavigationController.h"
#include "QZ_Notifier.h"
#include "QZ_ScreenFactoryTable.h"
#include "QZ_SocketEngine.h"
#include "QZ_SocketInSurancePolicy.h"
#include "QZ_SocketKeys.h"
#include "QZ_ViewStyle.h"
#include "QZ_WebImageLoader.h"

#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
const QString kPolicy = QStringLiteral("insurancePolicy");
const QString kCooperation = QStringLiteral("insuranceCooperation");
} // namespace

QZ_IssuranceViewController::QZ_IssuranceViewController(QWidget *parent) : QZ_BaseViewController(parent) {}

QZ_IssuranceViewController::~QZ_IssuranceViewController()
{
    // The indicator is shown by the notifier and not by this page, so it has to be hidden here
    // when the page goes while a question is open.
    hideNetHud();
}

QString QZ_IssuranceViewController::selectedImei() const
{
    return QZ_GlobalData::shareQZData()->mCurDeviceInfo().value(QZ_SocketKeys::kImei).toString();
}

void QZ_IssuranceViewController::viewDidLoad()
{
    QZ_BaseViewController::viewDidLoad();
    // The page follows the selected watch, which may change: the reply's imei is checked on arrival.
    hearReply(QZ_SocketInSurancePolicy::kCheckPolicyWord, [this](const QZ_ReplyEvent &reply) { insuranceAnswered(reply); });
    setTitle(QZ_Localizable::text("宝贝保障计划"));
    createNaviBackBtn();
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QZ_IssuranceViewController { background: %1; }")
        .arg(QZ_AppColors::kInsuranceGround.name()));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 12);
    column->setSpacing(12);

    mImageScroll_ = new QScrollArea(this);
    mImageScroll_->setObjectName(QStringLiteral("mImageScroll"));
    mImageScroll_->setFrameShape(QFrame::NoFrame);
    mImageScroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A phone draws no scroll bar; a tall picture moves under the finger.
    mImageScroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The picture's width follows the viewport, which gets its size from the layout only later and
    // may change again; eventFilter refits the picture each time.
    mImageScroll_->viewport()->installEventFilter(this);
    auto *content = new QWidget;
    mImgView = new QLabel(content);
    mImgView->setObjectName(QStringLiteral("imgView"));
    // The label stretches the picture to its own geometry, so fitAd only has to set a size of the
    // right proportions.
    mImgView->setScaledContents(true);
    // The scroll area takes ownership of content, which was made without a parent.
    mImageScroll_->setWidget(content);
    // The stretch of 1 gives the picture all the height that the button and the bottom line leave
    // over.
    column->addWidget(mImageScroll_, 1);

    mJionBtn = new QPushButton(QZ_Localizable::text("立即加入"), this);
    mJionBtn->setObjectName(QStringLiteral("jionBtn"));
    mJionBtn->setFixedSize(280, 40);
    mJionBtn->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 4px; font-size: 16px; }"
                                           " QPushButton:disabled { background: %2; }")
                                .arg(QZ_ViewStyle::accentColor().name(), QZ_AppColors::kInsuranceDisabled.name()));
    connect(mJionBtn, &QPushButton::clicked, this, &QZ_IssuranceViewController::mJoinBtnAction);
    column->addWidget(mJionBtn, 0, Qt::AlignHCenter);

    auto *bottom = new QLabel(QZ_Localizable::text("宝贝已加入保障计划"), this);
    bottom->setObjectName(QStringLiteral("bottomView"));
    bottom->setAlignment(Qt::AlignCenter);
    bottom->setStyleSheet(QStringLiteral("color: %1;").arg(QZ_AppColors::kSecondaryText.name()));
    mBottomView = bottom;
    // Hidden until a reply shows that the watch has a policy; a hidden widget takes no room in the
    // column.
    mBottomView->hide();
    column->addWidget(mBottomView);
}

void QZ_IssuranceViewController::viewWillAppear()
{
    QZ_BaseViewController::viewWillAppear();
    // Asking on each appearance brings the page up to date after a return from the joining form or
    // a change of watch.
    socket_CHECK_INSURANCE_INFO();
    QZ_AnalyticsService::shared().beginLogPageView(QStringLiteral("I"));
}

void QZ_IssuranceViewController::viewWillDisappear()
{
    QZ_BaseViewController::viewWillDisappear();
    QZ_AnalyticsService::shared().endLogPageView(QStringLiteral("I"));
}

// ---- the state -------------------------------------------------------------------------------

void QZ_IssuranceViewController::hideNetHud()
{
    // Zero stands for no indicator, and the reset below makes a repeated call do nothing.
    if (mNetHud != 0)
        QZ_Notifier::instance().hideBusy(mNetHud);
    mNetHud = 0;
}

void QZ_IssuranceViewController::socket_CHECK_INSURANCE_INFO()
{
    const QString imei = selectedImei();
    // The order matters: the gate is asked first, and mAskedImei is set only when the question was
    // really sent, so a failed attempt leaves an earlier open question as it was.
    if (!QZ_SocketEngine::shareQZSocket()->getNetcallAvailable(true)
        || !QZ_SocketInSurancePolicy::sendCheckInsuranceInfo(imei, QString(), QString()))
        return;
    mAskedImei = imei;
    // An indicator left from an earlier question goes first; its handle is about to be
    // overwritten, and it could no longer be hidden from here.
    hideNetHud();
    mNetHud = QZ_Notifier::instance().showBusy(QString(), kNetHudTimeoutMsecs);
}

void QZ_IssuranceViewController::insuranceAnswered(const QZ_ReplyEvent &reply)
{
    // Empty means that no question is open, so a reply that this page did not ask for, or a second
    // one to the same question, is dropped.
    if (mAskedImei.isEmpty())
        return;
    // A refusal is handled before the imei is compared. It leaves mAskedImei set, so a later good
    // reply about that watch is still taken and enables the button again.
    if (!reply.succeeded()) {
        hideNetHud();
        mJionBtn->setEnabled(false);
        return;
    }
    // A reply about another watch, or one that comes after the watch changed, is not this page's.
    const QVariantMap para = reply.para();
    const QString imei = para.value(QZ_SocketKeys::kImei).toString();
    // If the page asked about watch A and then about B, a late reply on A ends here and the
    // indicator stays up for B.
    if (imei != mAskedImei)
        return;
    hideNetHud();
    mAskedImei.clear();
    // The question is closed by now, but its watch is no longer the selected one; the display
    // stays as it was until the next appearance asks again.
    if (imei != selectedImei())
        return;
    mJionBtn->setEnabled(true);
    mInsuranceCooperDic_ = para.value(kCooperation).toMap();
    // A missing policy entry and an empty map count alike: the watch has not joined.
    mParticipated = !para.value(kPolicy).toMap().isEmpty();
    if (mParticipated) {
        // The whole parameter map is kept, not just the policy, because the policy screen is given
        // all of it.
        mIssuranceDic_ = para;
        const QByteArray signature = reply.object.toByteArray();
        // The signature comes beside the parameters and may be missing; an empty one is not passed
        // on for saving.
        if (!signature.isEmpty())
            QZ_IssuranceSignFile::saveOneDeviceSignImgWithImei(signature, imei);
    }
    showinitUI();
}

void QZ_IssuranceViewController::handleSocketDisconnect(const QZ_LinkDropped &dropped)
{
    QZ_BaseViewController::handleSocketDisconnect(dropped);
    // The awaited reply may not come over a dropped link, so the indicator does not wait for its
    // time-out.
    hideNetHud();
}

void QZ_IssuranceViewController::showinitUI()
{
    mJionBtn->setText(mParticipated ? QZ_Localizable::text("查看宝贝保障计划") : QZ_Localizable::text("立即加入"));
    mBottomView->setVisible(mParticipated);
    // The picture may arrive after the page is gone; the pointer is null by then and the callback
    // does nothing.
    QPointer<QZ_IssuranceViewController> self(this);
    QZ_WebImageLoader::loadImage(mInsuranceCooperDic_.value(QStringLiteral("adUrl")).toString(), this,
                                 [self](const QImage &picture) {
                                     if (self)
                                         self->showAd(picture);
                                 });
}

void QZ_IssuranceViewController::showAd(const QImage &picture)
{
    // A null picture leaves the one shown before in place.
    if (picture.isNull() || picture.width() <= 0)
        return;
    mImgView->setPixmap(QPixmap::fromImage(picture));
    mAdSize = picture.size();
    fitAd();
}

void QZ_IssuranceViewController::fitAd()
{
    // Resize events come here before the first picture has arrived, while mAdSize is still empty;
    // the division below needs a width above zero.
    if (mAdSize.isEmpty())
        return;
    // As wide as the page, as high as the picture's proportions give.
    const int width = mImageScroll_->viewport()->width();
    // A picture of 750 by 1500 in a viewport 375 wide gives 1500 * (375 / 750.0) = 750. Without
    // qreal the integer division would give 0.
    const int height = qRound(mAdSize.height() * (width / qreal(mAdSize.width())));
    mImgView->setGeometry(0, 0, width, height);
    mImageScroll_->widget()->setFixedSize(width, height);
}

bool QZ_IssuranceViewController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == mImageScroll_->viewport() && event->type() == QEvent::Resize)
        fitAd();
    // The event is only observed; the base class decides whether it goes on to the viewport.
    return QZ_BaseViewController::eventFilter(watched, event);
}

// ---- joining and the policy --------------------------------------------------------------------

void QZ_IssuranceViewController::mJoinBtnAction()
{
    if (mParticipated) {
        lookPolicytView();
        return;
    }
    QZ_Notifier::instance().showToast(QZ_Localizable::text("先分享一下吧O(∩_∩)O~~"));
    share();
}

void QZ_IssuranceViewController::share()
{
    // Only a completed share leads to the form.
    QPointer<QZ_IssuranceViewController> self(this);
    QZ_AppShareSheet::present(this, [self](int responseCode) {
        // With another response code nothing opens, and the button can be pressed again.
        if (self && responseCode == QZ_ShareService::kResponseSuccess)
            self->addPolicyView();
    });
}

void QZ_IssuranceViewController::addPolicyView()
{
    pushScreen(QZ_ScreenFactoryTable::shared().createNamedScreen(QStringLiteral("QZ_AddIssuranceViewController"),
                                                                 mInsuranceCooperDic_));
}

void QZ_IssuranceViewController::lookPolicytView()
{
    // This screen gets the policy and the cooperation map together, while the joining form gets
    // the cooperation map alone.
    pushScreen(QZ_ScreenFactoryTable::shared().createNamedScreen(QStringLiteral("QZ_LookIssuranceViewController"),
                                                                 mIssuranceDic_));
}
