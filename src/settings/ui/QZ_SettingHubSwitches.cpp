/*
 * Turns clicks on three settings switches into changes sent to the watch. A click has already
 * flipped the switch when its action runs, so isChecked() is the wanted state, not the old one.
 * Allow-all-calls in both directions and turning the SMS location on go through an alert, whose
 * tag carries the choice to alertViewClickedButtonAtIndex; the remaining changes are sent from the
 * action itself.
 */
#include "QZ_SettingHubSwitches.h"

#include "QZ_AnalyticsService.h"
#include "QZ_Localizable.h"
#include "QZ_Notifier.h"
#include "QZ_SettingHubRequests.h"
#include "QZ_SettingId.h"
#include "QZ_SettingSwitch.h"

#include <QPointer>

QZ_SettingHubSwitches::QZ_SettingHubSwitches(QZ_SettingHubRequests *requests, QObject *parent)
    : QObject(parent), mRequests(requests)
{
}

void QZ_SettingHubSwitches::removeAllTargets(QZ_SettingSwitch *control)
{
    // Drops every clicked connection, lambdas included. bindSwitch only adds one, so a reused
    // switch that is not cleared first would also run its earlier row's action.
    QObject::disconnect(control, &QAbstractButton::clicked, nullptr, nullptr);
}

void QZ_SettingHubSwitches::bindSwitch(QZ_SettingSwitch *control, int id, int row, bool on)
{
    // Setting the state from code does not emit clicked, so binding a row sends nothing.
    control->setChecked(on);
    control->setProperty("tag", row);
    void (QZ_SettingHubSwitches::*action)(QZ_SettingSwitch *) = nullptr;
    if (id == kSettingAllowAllCalls)
        action = &QZ_SettingHubSwitches::fnsSwitchAction;
    else if (id == kSettingSmsLocation)
        action = &QZ_SettingHubSwitches::smsSwitchAction;
    else if (id == kSettingWristFlipAnswer)
        action = &QZ_SettingHubSwitches::paSwitchAction;
    // An id with no action leaves the switch unconnected.
    if (action)
        connect(control, &QAbstractButton::clicked, this, [this, control, action] { (this->*action)(control); });
}

void QZ_SettingHubSwitches::confirm(int tag, const QString &message)
{
    // The answer may come after this object is gone; the callback then does nothing. Button 0
    // cancels and button 1 confirms.
    QPointer<QZ_SettingHubSwitches> self(this);
    QZ_Notifier::instance().showAlert(QZ_Localizable::text("温馨提示"), message,
                                      {QZ_Localizable::text("取消"), QZ_Localizable::text("确定")}, [self, tag](int index) {
                                          if (self)
                                              self->alertViewClickedButtonAtIndex(tag, index);
                                      });
}

void QZ_SettingHubSwitches::fnsSwitchAction(QZ_SettingSwitch *control)
{
    QZ_AnalyticsService::shared().event(QStringLiteral("FNS"));
    if (!mRequests->canSendOrShowCache())
        return;
    const bool on = control->isChecked();
    // The tag keeps the direction asked about, so the answer need not read the switch again.
    confirm(on ? kAlertTagFnsOn : kAlertTagFnsOff,
            on ? QZ_Localizable::text("打开后允许所有号码呼入!") : QZ_Localizable::text("关闭后只允许设置的亲情号码呼入!"));
}

void QZ_SettingHubSwitches::smsSwitchAction(QZ_SettingSwitch *control)
{
    QZ_AnalyticsService::shared().event(QStringLiteral("SMS"));
    if (!mRequests->canSendOrShowCache())
        return;
    if (!control->isChecked()) {
        mRequests->socketCall_SetSmsSwh(false);
        return;
    }
    confirm(kAlertTagSmsOn, QZ_Localizable::text("开启后,手表或者手机拒接及未接来电时,手表当前位置将以短信的方式发送到手机上."));
}

void QZ_SettingHubSwitches::paSwitchAction(QZ_SettingSwitch *control)
{
    QZ_AnalyticsService::shared().event(QStringLiteral("PTS"));
    if (control->isChecked())
        mRequests->socketCall_SetPaSwhWithTime(2, 3);
    else
        mRequests->socketCall_SetPaSwhWithTime(0, 0);
}

void QZ_SettingHubSwitches::alertViewClickedButtonAtIndex(int tag, int buttonIndex)
{
    // Any index but 1 counts as a refusal, and the switch, already flipped by the click, has to be
    // put back.
    if (buttonIndex != 1) {
        // The switch goes back to its row record's position.
        emit switchesStale();
        return;
    }
    if (tag == kAlertTagSmsOn)
        mRequests->socketCall_SetSmsSwh(true);
    else if (tag == kAlertTagFnsOn)
        mRequests->socketCall_SetFnsSwh(true);
    else if (tag == kAlertTagFnsOff)
        mRequests->socketCall_SetFnsSwh(false);
}
