/*
 * Shows the stored balance and data results of one watch and sends a query for either kind. Both
 * result labels are filled from QZ_GlobalData: a push only tells which kind to read again, and its
 * own text is not used here. A button leads through queryAction() to socketQuery(), which marks
 * its kind as pending once the packet is accepted. Redrawing a kind from the store ends that
 * state, whether a push, a failed reply or the screen's next appearance causes it.
 */
#include "QZ_QueryTeleChargeViewController.h"

#include "QZ_AnalyticsService.h"
#include "QZ_AppColors.h"
#include "QZ_GlobalData.h"
#include "QZ_KeyWindow.h"
#include "QZ_Localizable.h"
#include "QZ_NavigationController.h"
#include "QZ_Notifier.h"
#include "QZ_SocketEngine.h"
#include "QZ_SocketFeeAlertNet.h"
#include "QZ_SocketKeys.h"
#include "QZ_ViewStyle.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <algorithm>

namespace {
constexpr int kHeaderHeight = 50;
constexpr int kPanelHeight = 100;
constexpr int kPanelGap = 20;
constexpr int kIconSide = 25;
constexpr int kNoticeHeight = 20;
constexpr int kBarHeight = 40;
constexpr int kButtonHeight = 35;
constexpr int kTimeDigits = 14;

QWidget *line(QWidget *parent, const QRect &frame)
{
    auto *view = new QWidget(parent);
    view->setGeometry(frame);
    view->setAttribute(Qt::WA_StyledBackground);
    view->setStyleSheet(QStringLiteral("background: %1;").arg(QZ_AppColors::kLine.name()));
    return view;
}

void showText(QLabel *label, const QString &text, const QColor &color)
{
    label->setText(text);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(color.name()));
}

QPushButton *barButton(QWidget *parent, const QRect &frame)
{
    auto *button = new QPushButton(parent);
    button->setGeometry(frame);
    button->setFont(QZ_ViewStyle::systemFont(12));
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}
} // namespace

QZ_QueryTeleChargeViewController::QZ_QueryTeleChargeViewController(QWidget *parent) : QZ_BaseViewController(parent)
{
    // The style sheet set in viewDidLoad() selects the screen by this name, so the two must change
    // together.
    setObjectName(QStringLiteral("QZ_QueryTeleChargeViewController"));
}

QZ_QueryTeleChargeViewController::~QZ_QueryTeleChargeViewController()
{
    // Only a loaded screen has installed the check, so only such a screen takes it back. One that
    // was never loaded leaves the current check alone.
    if (isViewLoaded())
        QZ_SocketFeeAlertNet::setFeeScreenOnTopCheck({});
}

QString QZ_QueryTeleChargeViewController::imei() const
{
    return mWatchInfoDic.value(QZ_SocketKeys::kImei).toString();
}

bool QZ_QueryTeleChargeViewController::isOnTop() const
{
    // A screen outside a navigation stack has no controller and counts as not on top.
    const QZ_NavigationController *navigation = navigationController();
    return navigation && navigation->topViewController() == this;
}

void QZ_QueryTeleChargeViewController::viewDidLoad()
{
    QZ_BaseViewController::viewDidLoad();
    setTitle(QZ_Localizable::text("话费查询"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#QZ_QueryTeleChargeViewController { background: white; }"));
    // The watch is read once, on loading. Header, queries and the matching of pushes all use this
    // copy, so they keep to the same watch while the screen lives.
    mWatchInfoDic = QZ_GlobalData::shareQZData()->mCurDeviceInfo();
    initSubView();
    // The reply handlers write to the labels and buttons, so they are connected only after
    // initSubView() has made them.
    hearReplies();
    QPointer<QZ_QueryTeleChargeViewController> self(this);
    // The check is kept outside this object and may be called at any time, so it holds a QPointer,
    // which reads as null once the screen is gone.
    QZ_SocketFeeAlertNet::setFeeScreenOnTopCheck([self] { return self && self->isOnTop(); });
    if (mWatchInfoDic.value(QStringLiteral("mobile")).toString().isEmpty()) {
        // Without the watch's number the operator cannot be asked: nothing here takes a touch.
        setEnabled(false);
        QZ_Notifier::instance().showAlert(QZ_Localizable::text("温馨提示"),
                                          QZ_Localizable::text("您还没有添加手表手机号码,快去完善手表资料吧!"),
                                          {QZ_Localizable::text("确定")});
    }
}

void QZ_QueryTeleChargeViewController::viewWillAppear()
{
    QZ_BaseViewController::viewWillAppear();
    // Picks up results that were stored while another screen was in front. It also ends the
    // pending state of both kinds, so the buttons accept a new query.
    initSubViewContent();
    QZ_AnalyticsService::shared().beginLogPageView(QStringLiteral("QC"));
}

void QZ_QueryTeleChargeViewController::viewWillDisappear()
{
    QZ_BaseViewController::viewWillDisappear();
    QZ_AnalyticsService::shared().endLogPageView(QStringLiteral("QC"));
}

// ---- the views -----------------------------------------------------------------------------------

void QZ_QueryTeleChargeViewController::initSubView()
{
    const QSize screen = QZ_KeyWindow::screenSize();
    const int width = screen.width();
    QString header = mWatchInfoDic.value(QStringLiteral("wearName")).toString();
    const QString mobile = mWatchInfoDic.value(QStringLiteral("mobile")).toString();
    if (!mobile.isEmpty())
        header += QStringLiteral("  %1").arg(mobile);
    mHeaderLb_ = new QLabel(header, this);
    mHeaderLb_->setObjectName(QStringLiteral("mHeaderLb"));
    mHeaderLb_->setGeometry(10, 0, width - 10, kHeaderHeight);
    mHeaderLb_->setFont(QZ_ViewStyle::systemFont(14));
    mHeaderLb_->setStyleSheet(QStringLiteral("color: %1;").arg(QZ_AppColors::kBodyText.name()));
    line(this, QRect(0, kHeaderHeight, width, 1));

    mBalanceLb_ = addPanel(kHeaderHeight + 1, QStringLiteral("qzset_icon_queryMoney.png"));
    // 50 + 1 + 100 + 20 = 171: the second line lies at 171, the data panel starts at 172 and the
    // notice line at 272.
    const int flowTop = kHeaderHeight + 1 + kPanelHeight + kPanelGap;
    line(this, QRect(0, flowTop, width, 1));
    mFlowLb_ = addPanel(flowTop + 1, QStringLiteral("qzset_icon_queryFlow.png"));
    mNotiLb_ = new QLabel(this);
    mNotiLb_->setObjectName(QStringLiteral("mNotiLb"));
    mNotiLb_->setGeometry(0, flowTop + 1 + kPanelHeight, width, kNoticeHeight);
    mNotiLb_->setFont(QZ_ViewStyle::systemFont(11));
    mNotiLb_->setAlignment(Qt::AlignCenter);
    mNotiLb_->setStyleSheet(QStringLiteral("color: %1;").arg(QZ_AppColors::kBodyText.name()));

    // The bar keeps to the bottom edge of the screen's area.
    auto *bar = mBar = new QWidget(this);
    bar->setObjectName(QStringLiteral("queryBar"));
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(QStringLiteral("#queryBar { background: white; }"));
    bar->resize(width, kBarHeight);
    // The notice label must exist by now, since placeBar() measures from its bottom edge.
    placeBar();
    line(bar, QRect(0, 0, width, 1));
    mBalanceBtn_ = barButton(bar, QRect(0, 1, width / 2, kButtonHeight));
    mBalanceBtn_->setObjectName(QStringLiteral("mBalanceBtn"));
    // The right button starts one pixel after the middle, which leaves that pixel to the separator
    // drawn below at width / 2.
    mFlowBtn_ = barButton(bar, QRect(width / 2 + 1, 1, width / 2, kButtonHeight));
    mFlowBtn_->setObjectName(QStringLiteral("mFlowBtn"));
    line(bar, QRect(width / 2, 0, 1, kButtonHeight));
    connect(mBalanceBtn_, &QPushButton::clicked, this, [this] { queryAction(kBalanceType); });
    connect(mFlowBtn_, &QPushButton::clicked, this, [this] { queryAction(kFlowType); });
    setPending(kBalanceType, false);
    setPending(kFlowType, false);
    initSubViewContent();
}

// Makes one icon-and-text panel and returns only its text label, which the caller keeps to write
// results into. The panel itself belongs to the screen as its parent.
QLabel *QZ_QueryTeleChargeViewController::addPanel(int top, const QString &icon)
{
    const int width = QZ_KeyWindow::screenSize().width();
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("panel"));
    panel->setAttribute(Qt::WA_StyledBackground);
    panel->setStyleSheet(QStringLiteral("#panel { background: white; }"));
    panel->setGeometry(0, top, width, kPanelHeight);
    auto *iconView = new QLabel(panel);
    // Centres the icon on x 30 and on the panel's middle: with whole-number halves, its left edge
    // is 30 - 12 = 18 and its top 50 - 12 = 38.
    iconView->setGeometry(30 - kIconSide / 2, kPanelHeight / 2 - kIconSide / 2, kIconSide, kIconSide);
    iconView->setScaledContents(true);
    iconView->setPixmap(QZ_ViewStyle::image(icon));
    auto *text = new QLabel(panel);
    // QRect::right() is the last pixel inside, hence the + 1. An icon at 18 with a side of 25 ends
    // before 43, so the text starts at 63.
    const int x = iconView->geometry().right() + 1 + 20;
    text->setGeometry(x, 0, width - 10 - x, kPanelHeight);
    text->setFont(QZ_ViewStyle::systemFont(12));
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return text;
}

// Changes the flag together with the button's caption and colour, so what the button says always
// matches what queryAction() tests. Any type other than kBalanceType is treated as data.
void QZ_QueryTeleChargeViewController::setPending(int type, bool pending)
{
    (type == kBalanceType ? mBalancePending : mFlowPending) = pending;
    QPushButton *button = type == kBalanceType ? mBalanceBtn_ : mFlowBtn_;
    button->setText(pending ? QZ_Localizable::text("查询中...")
                            : type == kBalanceType ? QZ_Localizable::text("查询余额") : QZ_Localizable::text("查询流量"));
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; color: %1; }"
                                         "QPushButton:pressed { color: %2; }")
                              .arg((pending ? QZ_AppColors::kBodyText : QZ_AppColors::kActionBlue).name(), QZ_AppColors::kBodyText.name()));
}

void QZ_QueryTeleChargeViewController::placeBar()
{
    // bottom() is the last pixel inside, so one more is the first free one, 292 for a notice line
    // at 272. In a height of 480 the bar sits at 440; in a height of 300 it would sit at 260, so
    // 292 wins and the bar does not cover the notice.
    const int below = mNotiLb_->geometry().bottom() + 1;
    mBar->move(0, std::max(below, height() - kBarHeight));
}

void QZ_QueryTeleChargeViewController::resizeEvent(QResizeEvent *event)
{
    QZ_BaseViewController::resizeEvent(event);
    // A resize can arrive before the view is loaded, when there is no bar to place yet.
    if (mBar)
        placeBar();
}

// ---- stored results ------------------------------------------------------------------------------

void QZ_QueryTeleChargeViewController::initSubViewContent()
{
    initSubViewContentOf(kBalanceType);
    initSubViewContentOf(kFlowType);
}

// Redraws one kind from the store and ends its pending state. Without a stored result the label
// falls back to its placeholder in the note colour, which also replaces a "please wait" text left
// by a query that failed.
void QZ_QueryTeleChargeViewController::initSubViewContentOf(int type)
{
    QLabel *label = type == kBalanceType ? mBalanceLb_ : mFlowLb_;
    const QVariantMap stored = QZ_GlobalData::shareQZData()->getDeviceLastChargeContentWithType(imei(), type).toMap();
    const QString result = stored.value(QStringLiteral("result")).toString();
    if (!result.isEmpty()) {
        showText(label, result, QZ_AppColors::kBodyText);
        // Both kinds pass their times on, and the notice line keeps the later one, so the order in
        // which they are drawn does not matter.
        const QString time = stored.value(QStringLiteral("time")).toString();
        if (!time.isEmpty())
            initSubViewNotiLbWith(time);
    } else {
        showText(label, type == kBalanceType ? QZ_Localizable::text("余额查询结果") : QZ_Localizable::text("流量查询结果"),
                 QZ_AppColors::kNoteText);
    }
    setPending(type, false);
}

void QZ_QueryTeleChargeViewController::initSubViewNotiLbWith(const QString &time)
{
    bool isNumber = false;
    const qint64 value = time.toLongLong(&isNumber);
    // mCurTime_ starts as "0", so the first valid time passes. An equal or earlier time, a shorter
    // one, or text that is not a number leaves the line as it is.
    if (!isNumber || time.size() < kTimeDigits || value <= mCurTime_.toLongLong())
        return;
    mCurTime_ = time;
    // The digits are cut by position: four for the year, then two each for month, day, hour and
    // minute. Whatever follows the twelfth digit counts in the comparison above but is not shown.
    const QString date = QZ_Localizable::text("%1年%2月%3日 %4:%5")
                             .arg(time.mid(0, 4), time.mid(4, 2), time.mid(6, 2), time.mid(8, 2), time.mid(10, 2));
    mNotiLb_->setText(QZ_Localizable::text("此数据截止于") + date + QZ_Localizable::text("由运营商提供"));
}

// ---- queries -------------------------------------------------------------------------------------

void QZ_QueryTeleChargeViewController::queryAction(int type)
{
    // One pending query blocks both buttons. A failed reply can therefore reset both kinds without
    // asking which one it answers.
    if (mBalancePending || mFlowPending)
        return;
    socketQuery(type);
}

void QZ_QueryTeleChargeViewController::socketQuery(int type)
{
    // The label and the pending flag change only after both checks pass, so a query that was not
    // sent leaves the old result in sight and the button ready.
    if (!QZ_SocketEngine::shareQZSocket()->getNetcallAvailable(true))
        return;
    if (!QZ_SocketFeeAlertNet::packetQueryTrackerFeeWithContent(imei(), QString::number(type)))
        return;
    showText(type == kBalanceType ? mBalanceLb_ : mFlowLb_,
             type == kBalanceType ? QZ_Localizable::text("正在查询余额,请稍后...") : QZ_Localizable::text("正在查询流量,请稍后..."),
             QZ_AppColors::kBodyText);
    setPending(type, true);
}

void QZ_QueryTeleChargeViewController::hearReplies()
{
    hearReply(QZ_SocketFeeAlertNet::kTariffsWord, [this](const QZ_ReplyEvent &reply) {
        mNetHud.hide();
        // Accepted: the query stays pending until its push.
        if (!reply.succeeded())
            initSubViewContent();
    });
    // The push brings the end of a query: its kind is read again from the store, which also clears
    // the pending state. This relies on the new result being in the store by the time the handler
    // runs.
    hearReply(QZ_SocketFeeAlertNet::kTariffsPushWord, [this](const QZ_ReplyEvent &reply) {
        mNetHud.hide();
        const QVariantMap para = reply.para();
        // A push for another watch is ignored. The empty case needs its own test, because a push
        // without an imei would otherwise equal a watch without one.
        if (para.value(QZ_SocketKeys::kImei).toString() != imei() || imei().isEmpty())
            return;
        // A type that reads as no number counts as 0.
        initSubViewContentOf(para.value(QStringLiteral("selType")).toDouble() == 0 ? kBalanceType : kFlowType);
    });
}

void QZ_QueryTeleChargeViewController::handleSocketDisconnect(const QZ_LinkDropped &dropped)
{
    QZ_BaseViewController::handleSocketDisconnect(dropped);
    mNetHud.hide();
}
