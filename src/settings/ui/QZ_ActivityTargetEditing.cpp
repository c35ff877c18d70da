/*
 * Runs the dialogue for a new step target, from the permission check through the panel to a
 * validated number. editBtnAction opens the panel, whose two signals lead to cancelSetTargetAction
 * or setNewTargetAction, and a value that passes leaves as targetChosen. Nothing is sent or stored
 * here.
 */
#include "QZ_ActivityTargetEditing.h"

#include "QZ_ActivityTargetPanel.h"
#include "QZ_BaseEditViewController.h"
#include "QZ_GlobalData.h"
#include "QZ_Localizable.h"
#include "QZ_Notifier.h"
#include "QZ_WatchCapabilities.h"
#include "QZ_WearerKey.h"

#include <QLineEdit>

QZ_ActivityTargetEditing::QZ_ActivityTargetEditing(QZ_BaseEditViewController *page, std::function<qint64()> currentTarget)
    : QObject(page), mPage(page), mCurrentTarget(std::move(currentTarget))
{
}

QZ_ActivityTargetPanel *QZ_ActivityTargetEditing::targetPanel() const
{
    return mTargetPanel;
}

void QZ_ActivityTargetEditing::editBtnAction()
{
    const QVariantMap device = QZ_GlobalData::shareQZData()->mCurDeviceInfo();
    // Both conditions are needed for a refusal: a watch that fails the product check is not asked
    // about the relation.
    if (QZ_WatchCapabilities::watchIsProductIdAndLargerThanVerNumWithWatchInfo(QStringLiteral("p3708"), 0, device)
        && !QZ_GlobalData::ishaveRelationManageFunction(device)) {
        QZ_Notifier::instance().showToast(QZ_Localizable::text("只有管理员可以设置哦!"));
        return;
    }
    // A panel already open stays as it is, with the text typed so far.
    if (mTargetPanel)
        return;
    mTargetPanel = new QZ_ActivityTargetPanel(mPage);
    mPage->adoptTextField(mTargetPanel->field());
    connect(mTargetPanel, &QZ_ActivityTargetPanel::cancelled, this, &QZ_ActivityTargetEditing::cancelSetTargetAction);
    connect(mTargetPanel, &QZ_ActivityTargetPanel::confirmed, this, &QZ_ActivityTargetEditing::setNewTargetAction);
    mTargetPanel->show();
    mTargetPanel->raise();
}

void QZ_ActivityTargetEditing::cancelSetTargetAction()
{
    // Deletion is deferred because this slot runs from the panel's own signal. The pointer is
    // cleared at once, so a new panel can be opened before the old one is gone.
    if (mTargetPanel)
        mTargetPanel->deleteLater();
    mTargetPanel = nullptr;
}

void QZ_ActivityTargetEditing::setNewTargetAction()
{
    if (!mTargetPanel)
        return;
    // Must be read before the next call, which clears mTargetPanel.
    const QString text = mTargetPanel->field()->text();
    cancelSetTargetAction();
    const qint64 value = QZ_WearerKey::int64Of(text.trimmed());
    if (value <= 0) {
        QZ_Notifier::instance().showAlert(QZ_Localizable::text("温馨提示"), QZ_Localizable::text("最少输入1步"),
                                          {QZ_Localizable::text("确定")}, {});
        return;
    }
    // The callback is asked at confirmation, so it compares with the target held now and not with
    // the one at opening.
    if (value == mCurrentTarget()) {
        QZ_Notifier::instance().showToast(QZ_Localizable::text("请设置一个不同的目标"));
        return;
    }
    emit targetChosen(value);
}
