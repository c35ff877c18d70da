/*
 * Shows the reminder of the selected watch: the step reached today, the three set times, the log
 * and a switch. handleLogdataAction is the common refresh, copying log, configuration and progress
 * from the shared engine into members and drawing from them; it runs when the screen appears and
 * after stored logs, accepted updates and successful queries. A switch click goes through
 * controlSwitchAction, perhaps a question about location, and sendSwitch, and its result returns
 * in updateArrivalNotificationAction. Accepted changes must reach the engine before a refresh,
 * which replaces mConfig with what the engine holds.
 */
#include "QZ_ArrivalMarkReminderViewController.h"

#include "HomeSchoolReminderManager.h"
#include "QZ_AppColors.h"
#include "QZ_ArrivalMarkReminderRules.h"
#include "QZ_ContinuousLocationGate.h"
#include "QZ_GlobalData.h"
#include "QZ_HomeSchoolDates.h"
#include "QZ_HomeSchoolLog.h"
#include "QZ_HomeSchoolNotices.h"
#include "QZ_Localizable.h"
#include "QZ_Notifier.h"
#include "QZ_SocketKeys.h"
#include "QZ_SocketLocMark.h"
#include "RVZPromptView.h"

#include "QZ_SettingSwitch.h"
#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace {
constexpr int kDiscSide = 26;
constexpr int kLogRowHeight = 34;
constexpr int kOverviewConfirmIndex = 1;
const QString kOverviewOnOff = QStringLiteral("onoff");

HomeSchoolReminderManager *overviewEngine()
{
    return HomeSchoolReminderManager::shareManager();
}

// The colour is kept in the palette's Window role, which Disc reads when it paints and which the
// filled widgets use as their background. One function can therefore recolour both markers and
// lines.
void paint(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
}

// A round marker: its palette's window colour inside a thin white ring.
class Disc : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::white, 1));
        painter.setBrush(palette().color(QPalette::Window));
        // A pen one pixel wide is drawn half on each side of the outline. The inset of 0.5 keeps
        // the whole ring inside the widget: with a side of 26 the ellipse runs from 0.5 to 25.5.
        painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
};

QLabel *greyLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QZ_AppColors::kBodyText);
    label->setPalette(palette);
    return label;
}

QWidget *filled(QWidget *parent, const QString &name, QSize size)
{
    auto *widget = new QWidget(parent);
    widget->setObjectName(name);
    // A plain QWidget does not paint its palette's window colour when it is a child, so without
    // this the lines would not show.
    widget->setAutoFillBackground(true);
    // A width of 0 stretches with the layout.
    if (size.width() > 0)
        widget->setFixedSize(size);
    else
        widget->setFixedHeight(size.height());
    paint(widget, QZ_AppColors::kIdle);
    return widget;
}

// Today as "yyyy-MM-dd(周一)", in fixed digits whatever the phone's locale.
QString todayText()
{
    static const char *const weekdays[] = {"周日", "周一", "周二", "周三", "周四", "周五", "周六"};
    // Qt counts Monday as 1 and Sunday as 7. The remainder by 7 turns Sunday into 0, the first
    // name, and leaves Monday to Saturday at 1 to 6.
    const QDateTime now = QZ_HomeSchoolDates::now();
    return QStringLiteral("%1(%2)").arg(QZ_HomeSchoolDates::dateToStr(now, "yyyy-MM-dd"),
                                        QZ_Localizable::text(weekdays[now.date().dayOfWeek() % 7]));
}

bool overviewHasPlaceId(const QVariantMap &config, const QString &key)
{
    return config.value(key).toMap().contains(QZ_SocketKeys::kId);
}
} // namespace

QZ_ArrivalMarkReminderViewController::QZ_ArrivalMarkReminderViewController(QWidget *parent) : QZ_BaseViewController(parent)
{
    setObjectName(QStringLiteral("QZ_ArrivalMarkReminderViewController"));
}

// Read anew on each call rather than kept, so a refresh follows the watch that is selected at that
// moment.
QString QZ_ArrivalMarkReminderViewController::currentImei() const
{
    return QZ_GlobalData::shareQZData()->mCurDeviceInfo().value(QZ_SocketKeys::kImei).toString();
}

// ---- building ------------------------------------------------------------------------------

void QZ_ArrivalMarkReminderViewController::viewDidLoad()
{
    // The widgets are built before the subscriptions, because each handler writes into them.
    QZ_BaseViewController::viewDidLoad();
    setTitle(QZ_Localizable::text("家校提醒"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QZ_ArrivalMarkReminderViewController { background: white; }"));
    createNaviRightBtnWithSelector(QZ_Localizable::text("设置"), [this] { settingBtnAction(); });
    buildView();
    // The day the screen opened on stays, even past midnight.
    mTimeLabel->setText(todayText());
    QZ_AppEvent<QZ_ArrivalMarkLogStored>::subscribe(this, [this](const QZ_ArrivalMarkLogStored &) {
        handleLogdataAction();
    });
    // Hears both of the switch request sent from here and of a save in the settings screen. The
    // handler tells them apart by the request field.
    QZ_AppEvent<QZ_ArrivalMarkUpdated>::subscribe(this, [this](const QZ_ArrivalMarkUpdated &update) {
        updateArrivalNotificationAction(update);
    });
    // The server's read-back of freshly created marks may come after the settings screen has
    // left: show what the engine stored of it (the engine hears the reply first).
    overviewEngine();
    hearReply(QZ_SocketLocMark::kQueryWord, [this](const QZ_ReplyEvent &reply) {
        if (reply.succeeded())
            handleLogdataAction();
    });
}

void QZ_ArrivalMarkReminderViewController::buildView()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(15, 10, 15, 10);

    auto *top = new QHBoxLayout;
    mTimeLabel = greyLabel(QString(), this);
    mTimeLabel->setObjectName(QStringLiteral("timeLabel"));
    mControlSwitch = new QZ_SettingSwitch(this);
    mControlSwitch->setObjectName(QStringLiteral("controlSwitch"));
    mControlSwitch->setFixedSize(mControlSwitch->sizeHint());
    // Follows the user's clicks. The code also sets the switch itself, to restore or refresh it,
    // and those changes are not meant to send a request.
    connect(mControlSwitch, &QZ_SettingSwitch::clicked, this, &QZ_ArrivalMarkReminderViewController::controlSwitchAction);
    top->addWidget(mTimeLabel, 1);
    top->addWidget(mControlSwitch);
    layout->addLayout(top);

    mReminderLabel = greyLabel(QZ_Localizable::text("提示：您还没有为孩子设置家校提醒，请点右上角设置按钮进行设置。"), this);
    mReminderLabel->setObjectName(QStringLiteral("reminderLabel"));
    mReminderLabel->setWordWrap(true);
    layout->addWidget(mReminderLabel);

    mTrakerStatusView = new QWidget(this);
    mTrakerStatusView->setObjectName(QStringLiteral("trakerStatusView"));
    auto *status = new QVBoxLayout(mTrakerStatusView);
    status->setContentsMargins(0, 0, 0, 0);
    status->addWidget(buildSteps());
    status->addWidget(filled(mTrakerStatusView, QStringLiteral("lineImageView1"), {0, 1}));
    auto *heading = greyLabel(QZ_Localizable::text("状态提示"), mTrakerStatusView);
    heading->setObjectName(QStringLiteral("statusReminderLabel"));
    status->addWidget(heading);
    status->addWidget(filled(mTrakerStatusView, QStringLiteral("lineImageView2"), {0, 1}));
    mReminderTableView = new QListWidget(mTrakerStatusView);
    mReminderTableView->setObjectName(QStringLiteral("reminderTableView"));
    mReminderTableView->setSelectionMode(QAbstractItemView::NoSelection);
    mReminderTableView->setFrameShape(QFrame::NoFrame);
    mReminderTableView->setWordWrap(true);
    connect(mReminderTableView, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { qCDebug(lcHomeSchool) << "didSelectRowAtIndexPath:" << mReminderTableView->row(item); });
    status->addWidget(mReminderTableView, 1);
    layout->addWidget(mTrakerStatusView, 1);
    layout->addStretch(0);
}

// Three markers joined by two lines, each with its caption and set time below.
QWidget *QZ_ArrivalMarkReminderViewController::buildSteps()
{
    static const char *const captions[kStepCount] = {"到校", "离校", "到家"};
    static const char *const captionNames[kStepCount] = {"arriveSchoolLabel", "leaveSchoolLabel", "arriveHomeLabel"};
    static const char *const timeNames[kStepCount] = {"arriveSchoolTimeLabel", "leaveSchoolTimeLabel", "arriveHomeTimeLabel"};
    auto *steps = new QWidget(mTrakerStatusView);
    auto *grid = new QGridLayout(steps);
    grid->setHorizontalSpacing(0);
    // Markers stand in the even grid columns and lines in the odd ones between them. Step 2 puts
    // its marker in column 4 and its line in column 3, kept as mLines[1]. The first step has no
    // line before it, so there is one line fewer than there are steps.
    for (int step = 0; step < kStepCount; ++step) {
        auto *disc = new Disc(steps);
        disc->setObjectName(QStringLiteral("circleBackImageView%1").arg(step + 1));
        disc->setFixedSize(kDiscSide, kDiscSide);
        paint(disc, QZ_AppColors::kIdle);
        mCircles[step] = disc;
        grid->addWidget(disc, 0, step * 2, Qt::AlignCenter);
        if (step > 0) {
            QWidget *line = filled(steps, QStringLiteral("lineImageView1%1").arg(step), {0, 2});
            // The line has no fixed width and stretches with its column. The minimum keeps it
            // visible when the captions leave little room.
            line->setMinimumWidth(20);
            mLines[step - 1] = line;
            grid->addWidget(line, 0, step * 2 - 1);
        }
        QLabel *caption = greyLabel(QZ_Localizable::text(captions[step]), steps);
        caption->setObjectName(QString::fromLatin1(captionNames[step]));
        caption->setAlignment(Qt::AlignCenter);
        grid->addWidget(caption, 1, step * 2, Qt::AlignCenter);
        mStepTimeLabels[step] = greyLabel(QString(), steps);
        mStepTimeLabels[step]->setObjectName(QString::fromLatin1(timeNames[step]));
        mStepTimeLabels[step]->setAlignment(Qt::AlignCenter);
        grid->addWidget(mStepTimeLabels[step], 2, step * 2, Qt::AlignCenter);
    }
    return steps;
}

// ---- refreshing ----------------------------------------------------------------------------

void QZ_ArrivalMarkReminderViewController::viewWillAppear()
{
    QZ_BaseViewController::viewWillAppear();
    // Covers changes made while another screen was in front, such as a save in the settings.
    handleLogdataAction();
}

void QZ_ArrivalMarkReminderViewController::handleLogdataAction()
{
    // One identifier is used for all three lookups, so log, configuration and progress belong to
    // the same watch.
    const QString imei = currentImei();
    mLoginfoArray = overviewEngine()->getDisplayLogByImei(imei);
    mConfig = overviewEngine()->getConfigDicByImei(imei);
    mStatus = QZ_ArrivalMarkReminderRules::progressOfLog(overviewEngine()->getHomeSchoolReminderLogByImei(imei));
    reloadLog();
    updateTrakerStatus(mStatus);
    // Without a configuration the hint takes the place of the whole status area and the switch is
    // off and disabled, since there is nothing to send.
    mReminderLabel->setVisible(!mConfig);
    mTrakerStatusView->setVisible(mConfig.has_value());
    mControlSwitch->setEnabled(mConfig.has_value());
    if (mConfig) {
        // A record without "onoff" leaves the switch as it is.
        if (mConfig->contains(kOverviewOnOff))
            mControlSwitch->setChecked(mConfig->value(kOverviewOnOff).toBool());
        updateStatusView();
    } else {
        mControlSwitch->setChecked(false);
    }
}

void QZ_ArrivalMarkReminderViewController::updateTrakerStatus(int status)
{
    // Everything goes back to idle first, so that a lower status than before, for example after
    // the log was reset, clears the steps no longer reached.
    for (QWidget *disc : mCircles)
        paint(disc, QZ_AppColors::kIdle);
    for (QWidget *line : mLines)
        paint(line, QZ_AppColors::kIdle);
    // The tests build on each other: status 2 colours the first two markers and the line between
    // them, and status 3 adds the second line and the last marker.
    if (status >= 1)
        paint(mCircles[0], QZ_AppColors::kEmphasisOrange);
    if (status >= 2) {
        paint(mLines[0], QZ_AppColors::kEmphasisOrange);
        paint(mCircles[1], QZ_AppColors::kEmphasisOrange);
    }
    if (status >= 3) {
        paint(mLines[1], QZ_AppColors::kEmphasisOrange);
        paint(mCircles[2], QZ_AppColors::kEmphasisOrange);
    }
}

// Reads through mConfig without a test, so it may be called only when a configuration is present,
// as handleLogdataAction makes sure. A step's time goes under the marker with the same index, so
// the keys must keep the order of the captions in buildSteps.
void QZ_ArrivalMarkReminderViewController::updateStatusView()
{
    static const char *const keys[kStepCount] = {"reachSchoolTime", "leaveSchoolTime", "reachHomeTime"};
    for (int step = 0; step < kStepCount; ++step)
        mStepTimeLabels[step]->setText(QZ_HomeSchoolDates::dateToStr(mConfig->value(QString::fromLatin1(keys[step])).toDateTime(), "HH:mm"));
}

void QZ_ArrivalMarkReminderViewController::reloadLog()
{
    // Clearing deletes the old items, and addItem hands the new ones to the list, so nothing here
    // has to free them.
    mReminderTableView->clear();
    for (const QVariant &entry : std::as_const(mLoginfoArray)) {
        const QVariantMap record = entry.toMap();
        auto *item = new QListWidgetItem(QStringLiteral("%1 %2").arg(record.value(QStringLiteral("time")).toString(),
                                                                     record.value(QStringLiteral("loginfo")).toString()));
        item->setSizeHint({0, kLogRowHeight});
        item->setForeground(QZ_AppColors::kBodyText);
        mReminderTableView->addItem(item);
    }
}

// ---- the switch ----------------------------------------------------------------------------

void QZ_ArrivalMarkReminderViewController::controlSwitchAction(bool on)
{
    // The engine may have stored the ids of freshly created marks since the last refresh.
    if (const std::optional<QVariantMap> stored = overviewEngine()->getConfigDicByImei(currentImei()))
        mConfig = stored;
    // mConfig keeps its last value when the engine has none stored. With neither there is nothing
    // to switch.
    if (!mConfig)
        return;
    // Only switching on depends on continuous location; switching off is sent at once. While the
    // question is open nothing has gone out yet.
    if (on && !QZ_ContinuousLocationGate::hasContinuousLocation(QZ_GlobalData::shareQZData()->mCurDeviceInfo())) {
        askForContinuousLocation();
        return;
    }
    sendSwitch(on);
}

void QZ_ArrivalMarkReminderViewController::askForContinuousLocation()
{
    // The alert may outlive the screen, hence the guarded pointer. The identifier is fixed now, so
    // that continuous location is turned on for the watch the question was about.
    QPointer<QZ_ArrivalMarkReminderViewController> screen(this);
    const QString imei = currentImei();
    QZ_Notifier::instance().showAlert(QZ_Localizable::text("温馨提示"), QZ_Localizable::text("家校提醒开启同时需要您开启手表连续定位,确定开启吗?"),
                                      {QZ_Localizable::text("取消"), QZ_Localizable::text("确定")}, [screen, imei](int index) {
                                          if (!screen)
                                              return;
                                          if (index != kOverviewConfirmIndex) {
                                              // The click has already moved the switch to on, so
                                              // declining must move it back. Nothing was sent, so
                                              // nothing else has to be undone.
                                              screen->mControlSwitch->setChecked(false);
                                              return;
                                          }
                                          QZ_ContinuousLocationGate::turnOn(imei);
                                          screen->sendSwitch(true);
                                      });
}

void QZ_ArrivalMarkReminderViewController::sendSwitch(bool on)
{
    // Tested again because the call may come from the alert's answer, and a refresh in between may
    // have left no configuration.
    if (!mConfig)
        return;
    // Checked here so that the engine's refusal can only mean the link was closed.
    if (!overviewHasPlaceId(*mConfig, QZ_SocketKeys::kHomePostion) && !overviewHasPlaceId(*mConfig, QZ_SocketKeys::kSchoolPosition)) {
        // Both ids must be missing for this refusal; one known place is enough to go on. The
        // switch returns to the state it had before the click.
        mControlSwitch->setChecked(!on);
        QZ_Notifier::instance().showAlert(QZ_Localizable::text("温馨提示"), QZ_Localizable::text("位置信息异常，请重新设置。"), {QZ_Localizable::text("确定")});
        return;
    }
    // The new state goes into a copy. mConfig and the engine's record take it over only when the
    // server accepts, in updateArrivalNotificationAction.
    QVariantMap changed = *mConfig;
    changed.insert(kOverviewOnOff, on);
    // The switch never shows a state that did not go out; the send gate has told why.
    if (!overviewEngine()->socketCallUpdateJXTXSwitch(changed))
        mControlSwitch->setChecked(!on);
}

void QZ_ArrivalMarkReminderViewController::updateArrivalNotificationAction(const QZ_ArrivalMarkUpdated &update)
{
    if (update.accepted) {
        RVZPromptView::showInfo(QZ_Localizable::text("保存成功"), Qt::black, this, true, 0);
        // A switch reply carries no configuration, so the accepted state is read from the switch.
        // It has to be stored in the engine before the refresh below, which would otherwise read
        // the old "onoff" and flip the switch back. A settings save needs no such step, because
        // homeSchoolReminderSettingFinished has stored it already.
        if (update.request == QZ_ArrivalMarkUpdated::Request::Switch && mConfig) {
            QVariantMap changed = *mConfig;
            changed.insert(kOverviewOnOff, mControlSwitch->isChecked());
            mConfig = changed;
            overviewEngine()->updateHomeSchoolReminderConfig(changed);
        }
        handleLogdataAction();
        return;
    }
    // On a refusal the switch goes back to the last stored state. If no record or no "onoff" is
    // stored, it stays as it is.
    const std::optional<QVariantMap> stored = overviewEngine()->getConfigDicByImei(currentImei());
    if (stored && stored->contains(kOverviewOnOff))
        mControlSwitch->setChecked(stored->value(kOverviewOnOff).toBool());
}

// ---- settings ------------------------------------------------------------------------------

void QZ_ArrivalMarkReminderViewController::settingBtnAction()
{
    // The engine may have stored the ids of freshly created marks since the last refresh.
    if (const std::optional<QVariantMap> stored = overviewEngine()->getConfigDicByImei(currentImei()))
        mConfig = stored;
    // Without the latest ids the settings screen would take known places for new ones and create
    // the marks again on saving.
    auto *settings = new QZ_ArrivalMarkReminderSettingViewController;
    settings->setReminderSettingDelegate(this);
    // When nothing is configured yet an empty map is passed, and the settings screen starts with
    // all its placeholders showing.
    settings->setOldConfigDic(mConfig.value_or(QVariantMap()));
    pushScreen(settings);
}

// Called by the settings screen's tellSaved, before that screen announces an accepted update. The
// refresh which that event starts here therefore already finds the new configuration in the
// engine.
void QZ_ArrivalMarkReminderViewController::homeSchoolReminderSettingFinished(const QVariantMap &config)
{
    mConfig = config;
    overviewEngine()->updateHomeSchoolReminderConfig(config);
}
