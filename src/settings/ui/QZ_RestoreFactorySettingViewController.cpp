/*
 * Explains a factory reset, asks for confirmation and sends the command for the selected watch.
 * The button leads through restoreAction and its alert to socketCall_ResetWatch, which remembers
 * the watch in mResettingImei and puts up a busy notice. The reply handler set up in viewDidLoad
 * takes the notice down and, on success, passes the remembered watch to resetAfterTimeOut. The
 * texts stand in a scroll area without a layout, so reLayoutSubViews places them by hand whenever
 * the screen appears or changes size.
 */
#include "QZ_RestoreFactorySettingViewController.h"

#include "QZ_AnalyticsService.h"
#include "QZ_AppColors.h"
#include "QZ_GlobalData.h"
#include "QZ_Localizable.h"
#include "QZ_NavigationController.h"
#include "QZ_Notifier.h"
#include "QZ_SocketEngine.h"
#include "QZ_SocketPackageSender.h"
#include "QZ_SocketKeys.h"
#include "QZ_SocketSetTracker.h"
#include "QZ_SocketWatchDo.h"
#include "QZ_SocketTrackerInfo.h"
#include "QZ_ViewStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QtMath>
#include <QApplication>
#include <utility>

namespace {
constexpr int kMargin = 16;
// The least height of an alert panel; reLayoutSubViews lets a panel grow beyond it.
constexpr int kPanelHeight = 36;
constexpr int kPanelPadding = 8;
constexpr int kButtonHeight = 44;
} // namespace

QZ_RestoreFactorySettingViewController::QZ_RestoreFactorySettingViewController(QWidget *parent) : QZ_BaseViewController(parent) {}

QZ_RestoreFactorySettingViewController::~QZ_RestoreFactorySettingViewController()
{
    // The busy notice is held by the shared notifier, not by this widget, so it has to be taken
    // down explicitly.
    hideNetHud();
}

// Reads the selection at the moment of the call. With no IMEI in the current device record the
// result is empty, and socketCall_ResetWatch then sends nothing.
QString QZ_RestoreFactorySettingViewController::selectedImei() const
{
    return QZ_GlobalData::shareQZData()->mCurDeviceInfo().value(QZ_SocketKeys::kImei).toString();
}

// The label becomes a child of mContent, so mContent must exist before the first call. It gets no
// position here; reLayoutSubViews sets its geometry from the wrapped text.
QLabel *QZ_RestoreFactorySettingViewController::textLabel(const QString &text, qreal points, const QString &color)
{
    auto *label = new QLabel(text, mContent);
    label->setWordWrap(true);
    label->setFont(QZ_ViewStyle::systemFont(points));
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(color));
    return label;
}

void QZ_RestoreFactorySettingViewController::viewDidLoad()
{
    QZ_BaseViewController::viewDidLoad();
    // Set up before the button exists, so no reset can be sent without a listener for its reply.
    hearWatchReplies();
    // A QWidget subclass paints a style sheet background only with this attribute.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QZ_RestoreFactorySettingViewController { background: white; }"));
    setTitle(QZ_Localizable::text("恢复出厂设置"));
    createNaviBackBtn();

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    mMainScrollView = new QScrollArea(this);
    mMainScrollView->setFrameShape(QFrame::NoFrame);
    mMainScrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mContent = new QWidget;
    // The scroll area takes ownership of mContent. It is not set to resize its widget, so
    // reLayoutSubViews must give mContent its size.
    mMainScrollView->setWidget(mContent);
    column->addWidget(mMainScrollView, 1);

    mRestoreTitleLable = textLabel(QZ_Localizable::text("恢复出厂设置") + QLatin1Char(':'), 16, QZ_AppColors::kStrongText.name());
    const auto panel = [this](const QString &text) {
        auto *view = new QWidget(mContent);
        view->setObjectName(QStringLiteral("alertPanel"));
        view->setAttribute(Qt::WA_StyledBackground);
        // The rule names the panel's object name, so the background and rounded corners do not
        // spread to the label inside.
        view->setStyleSheet(QStringLiteral("#alertPanel { background: #fff4e0; border-radius: 4px; }"));
        auto *row = new QHBoxLayout(view);
        row->setContentsMargins(kPanelPadding, 0, kPanelPadding, 0);
        auto *label = new QLabel(text, view);
        label->setFont(QZ_ViewStyle::systemFont(14));
        label->setStyleSheet(QStringLiteral("color: #e07000;"));
        label->setWordWrap(true);
        row->addWidget(label);
        return view;
    };
    mAlertView1 = panel(QZ_Localizable::text("将清除尼博斯手表中全部数据"));
    mClearDataDetailLable = textLabel(QZ_Localizable::text("包括电话本、 语音记录、计步数据、音量设置、响铃方式等；"), 14, QZ_AppColors::kSecondaryText.name());
    mAlertView2 = panel(QZ_Localizable::text("并将APP中所设置的功能恢复默认状态"));
    mRestoreFunctionDetailLable = textLabel(
        QZ_Localizable::text("包括家校提醒、电子栅栏、常用位置、碰撞检测、脱落报警、 定位方式、睡眠时段、静音/静默时段、连接方式、短信上报位置 、一键回家、手表翻腕接听来电等。"),
        14, QZ_AppColors::kSecondaryText.name());
    mLineImageView = new QWidget(mContent);
    mLineImageView->setStyleSheet(QStringLiteral("background: %1;").arg(QZ_AppColors::kLightLine.name()));
    mOthersLabel = textLabel(QZ_Localizable::text("唯有绑定尼博斯手表的用户账号及绑定关系不会受到影响。"), 14, QZ_AppColors::kSecondaryText.name());
    mImportAlertLabel = textLabel(QZ_Localizable::text("数据清除，不可恢复，需要对手表重新设置，请您慎重操作 ！"), 14, QStringLiteral("#e03030"));

    // The button stands under the scroll area, not in mContent, so it stays in view while the
    // texts scroll.
    mRestoreBtn = new QPushButton(QZ_Localizable::text("恢复出厂设置"), this);
    mRestoreBtn->setObjectName(QStringLiteral("restoreButton"));
    mRestoreBtn->setFixedHeight(kButtonHeight);
    mRestoreBtn->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 4px; font-size: 17px; }")
                                   .arg(QZ_ViewStyle::accentColor().name()));
    connect(mRestoreBtn, &QPushButton::clicked, this, &QZ_RestoreFactorySettingViewController::restoreAction);
    auto *bottom = new QHBoxLayout;
    bottom->setContentsMargins(kMargin, 8, kMargin, 16);
    bottom->addWidget(mRestoreBtn);
    column->addLayout(bottom);
}

void QZ_RestoreFactorySettingViewController::viewWillAppear()
{
    QZ_BaseViewController::viewWillAppear();
    // The page name must match the one that viewWillDisappear ends.
    QZ_AnalyticsService::shared().beginLogPageView(QStringLiteral("RF"));
    reLayoutSubViews();
}

void QZ_RestoreFactorySettingViewController::viewWillDisappear()
{
    QZ_BaseViewController::viewWillDisappear();
    QZ_AnalyticsService::shared().endLogPageView(QStringLiteral("RF"));
}

void QZ_RestoreFactorySettingViewController::resizeEvent(QResizeEvent *event)
{
    QZ_BaseViewController::resizeEvent(event);
    reLayoutSubViews();
}

void QZ_RestoreFactorySettingViewController::reLayoutSubViews()
{
    // A resize can arrive before viewDidLoad has built the views.
    if (!mContent)
        return;
    // Each text takes the height it needs at its width; the rest stands 10 points under it.
    const int width = qMax(0, mMainScrollView->viewport()->width() - 2 * kMargin);
    int y = kMargin;
    // Moves y down after each view, so the order of the place calls is the order on screen. A
    // title 20 high at y 16 puts the next view at 16 + 20 + 10 = 46.
    const auto place = [&](QWidget *view, int height) {
        view->setGeometry(kMargin, y, width, height);
        y += height + kTextSpacing;
    };
    const auto measured = [width](QLabel *label) {
        // Rounded up, so that a fractional text height does not cut off the last line.
        return qCeil(getStringDrawHeightWithFontWithShowWidth(label->text(), label->font(), width));
    };
    // A panel grows when its sentence takes more than one line (English takes two).
    const auto panelHeight = [width](QWidget *panel) {
        // Relies on each panel holding exactly one label, as viewDidLoad builds them.
        const QLabel *label = panel->findChild<QLabel *>();
        const int textWidth = qMax(0, width - 2 * kPanelPadding);
        const int text = qCeil(getStringDrawHeightWithFontWithShowWidth(label->text(), label->font(), textWidth));
        // A text 18 high needs 18 + 16 = 34 and gets the minimum of 36; one 40 high gets 56.
        return qMax(kPanelHeight, text + 2 * kPanelPadding);
    };
    place(mRestoreTitleLable, measured(mRestoreTitleLable));
    place(mAlertView1, panelHeight(mAlertView1));
    place(mClearDataDetailLable, measured(mClearDataDetailLable));
    place(mAlertView2, panelHeight(mAlertView2));
    place(mRestoreFunctionDetailLable, measured(mRestoreFunctionDetailLable));
    place(mLineImageView, 1);
    place(mOthersLabel, measured(mOthersLabel));
    place(mImportAlertLabel, measured(mImportAlertLabel));
    // QRect's bottom() is the last row inside the rectangle, hence the + 1: a label at y 400 and
    // 20 high has bottom 419, and the content becomes 419 + 1 + 16 = 436 high. This holds only
    // while mImportAlertLabel is the last view placed.
    mContent->resize(mMainScrollView->viewport()->width(), mImportAlertLabel->geometry().bottom() + 1 + kMargin);
}

void QZ_RestoreFactorySettingViewController::restoreAction()
{
    // The answer may come after this screen is gone; the guarded pointer is then null and the
    // answer is dropped.
    QPointer<QZ_RestoreFactorySettingViewController> self(this);
    QZ_Notifier::instance().showAlert(QZ_Localizable::text("手表恢复出厂设置"), QZ_Localizable::text("数据清除不可恢复，您确定需要恢复出厂设置？"),
                                      {QZ_Localizable::text("取消"), QZ_Localizable::text("确定")}, [self](int index) {
                                          if (self)
                                              self->alertViewClickedButtonAtIndex(kConfirmAlertTag, index);
                                      });
}

void QZ_RestoreFactorySettingViewController::alertViewClickedButtonAtIndex(int tag, int buttonIndex)
{
    // Index 1 is the second title given to showAlert, so the order of the titles there matters.
    // Any other index sends nothing.
    if (tag == kConfirmAlertTag && buttonIndex == 1)
        socketCall_ResetWatch();
}

void QZ_RestoreFactorySettingViewController::hideNetHud()
{
    // A handle of 0 means that no notice is up. Resetting it below makes repeated calls harmless
    // and turns isBusy false.
    if (mNetHud != 0)
        QZ_Notifier::instance().hideBusy(mNetHud);
    mNetHud = 0;
}

void QZ_RestoreFactorySettingViewController::socketCall_ResetWatch()
{
    const QString imei = selectedImei();
    // With no watch selected or no connection available, nothing is sent and mResettingImei keeps
    // its value.
    if (imei.isEmpty() || !QZ_SocketEngine::shareQZSocket()->getNetcallAvailable(true))
        return;
    QZ_SocketPackageSender::sendRecord(
        {{QZ_SocketKeys::kId, QZ_SocketSetTracker::kResetWatchId},
         {QZ_SocketKeys::kCmd, QStringLiteral("RESET_TRACKER")},
         {QZ_SocketKeys::kPara, QVariantMap{{QZ_SocketKeys::kImei, imei}, {QStringLiteral("operation"), QStringLiteral("rst")}}}});
    // Kept because the selection may change before the reply comes, and the reply could not tell
    // which watch was reset.
    mResettingImei = imei;
    // Takes down a notice left from an earlier send before its handle is overwritten.
    hideNetHud();
    mNetHud = QZ_Notifier::instance().showBusy(QString(), kNetHudTimeoutMsecs);
}

void QZ_RestoreFactorySettingViewController::handleSocketDisconnect(const QZ_LinkDropped &)
{
    // Only the notice goes; mResettingImei stays, so a confirmation that still arrives gets its
    // follow-ups.
    hideNetHud();
}

void QZ_RestoreFactorySettingViewController::hearWatchReplies()
{
    // The reply names no watch.
    hearReply(QZ_SocketSetTracker::kResetWatchWord, [this](const QZ_ReplyEvent &reply) {
        hideNetHud();
        // The follow-ups are for a reset this screen sent, once.
        const QString imei = std::exchange(mResettingImei, QString());
        // Empty means that this screen sent no reset or that its reply has already been handled. A
        // refusal uses up the remembered watch too, so a later success without a new send does
        // nothing.
        if (!imei.isEmpty() && reply.succeeded())
            resetAfterTimeOut(imei);
    });
}

// Runs straight from the reply handler, with no timer of its own. Both requests go out before the
// flow is closed and use the remembered watch, not the current selection.
void QZ_RestoreFactorySettingViewController::resetAfterTimeOut(const QString &imei)
{
    QZ_SocketTrackerInfo::packageQueryTrackInfo(imei);
    QZ_SocketWatchDo::packageWatchDo_Loc(imei);
    QZ_NavigationController *flow = navigationController();
    // With no presented flow there is nothing to close or wait for, so the toast is shown at once.
    if (!flow || !flow->isPresented()) {
        QZ_Notifier::instance().showToast(QZ_Localizable::text("设置成功"));
        return;
    }
    // The toast belongs to the window the flow uncovers.
    connect(flow, &QZ_NavigationController::dismissed, qApp,
            [] { QZ_Notifier::instance().showToast(QZ_Localizable::text("设置成功")); }, Qt::SingleShotConnection);
    // Called after the connection is made, so a signal sent during the call is still heard. The
    // connection hangs on qApp and captures nothing, so it does not depend on this screen staying
    // alive.
    flow->dismissViewController();
}
