/*
 * Lets the guardian start, watch and cancel a watch's firmware update, with the work itself left
 * to the shared update manager. Button presses go to the manager, and its signals come back as
 * progress, log lines and the end of the run. The manager's model() is the truth about whether a
 * run is going: the page reads it on loading to set its buttons and again before leaving to decide
 * whether to ask. The page's own stopUpgrade resets only the display, so whoever calls it must
 * have ended the run or have heard from the manager that it ended.
 */
#include "QZ_WatchUpgradeDetailViewController.h"

#include "QZ_AppColors.h"
#include "QZ_Clock.h"
#include "QZ_Localizable.h"
#include "QZ_Notifier.h"
#include "QZ_ViewStyle.h"
#include "QZ_WatchAutoDFUManager.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {
// Ten steps to a percent, see showPercentage.
constexpr int kBarSteps = 1000;
} // namespace

QZ_WatchUpgradeDetailViewController::QZ_WatchUpgradeDetailViewController(QWidget *parent) : QZ_BaseViewController(parent) {}

void QZ_WatchUpgradeDetailViewController::viewDidLoad()
{
    QZ_BaseViewController::viewDidLoad();
    // Qt paints a style sheet's background on a custom QWidget subclass only with this attribute
    // set.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QZ_WatchUpgradeDetailViewController { background: white; }"));
    setTitle(QZ_Localizable::text("蓝牙升级"));
    createNaviBackBtn();

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 10, 0, 10);
    column->setSpacing(10);
    mUpgradeButton = new QPushButton(QZ_Localizable::text("开始升级"), this);
    mUpgradeButton->setFixedSize(120, 30);
    mUpgradeButton->setFont(QZ_ViewStyle::systemFont(15));
    // The page's actions as a phone draws them: filled, rounded buttons in the accent colour.
    const QString accent = QZ_ViewStyle::accentColor().name();
    // A radius of 15 is half the button's height of 30, which makes the ends full half circles; a
    // change of height needs a change here too.
    mUpgradeButton->setStyleSheet(QStringLiteral("QPushButton { color: white; background: %1; border: none; border-radius: 15px; }"
                                                 "QPushButton:disabled { background: #c8c8c8; }")
                                      .arg(accent));
    mCancelButton = new QPushButton(QZ_Localizable::text("停止升级"), this);
    mCancelButton->setFixedSize(120, 30);
    mCancelButton->setFont(QZ_ViewStyle::systemFont(15));
    mCancelButton->setStyleSheet(
        QStringLiteral("QPushButton { color: %1; background: white; border: 1px solid %1; border-radius: 15px; }").arg(accent));
    mProgressLabel = new QLabel(this);
    mProgressLabel->setMinimumSize(42, 21);
    mProgressLabel->setAlignment(Qt::AlignCenter);
    mProgressLabel->setFont(QZ_ViewStyle::systemFont(12));
    mUpgradeProgress = new QProgressBar(this);
    mUpgradeProgress->setFixedWidth(180);
    mUpgradeProgress->setRange(0, kBarSteps);
    mUpgradeProgress->setTextVisible(false);
    mUpgradeProgress->setFixedHeight(6);
    mUpgradeProgress->setStyleSheet(QStringLiteral("QProgressBar { border: none; border-radius: 3px; background: #e6e6e6; }"
                                                   "QProgressBar::chunk { border-radius: 3px; background: %1; }")
                                        .arg(accent));
    // What happened so far, on a quiet card that shows once there is something to read.
    mInfoTextView = new QPlainTextEdit(this);
    mInfoTextView->setReadOnly(true);
    mInfoTextView->setFixedSize(304, 300);
    mInfoTextView->setFont(QZ_ViewStyle::systemFont(12));
    mInfoTextView->setFrameShape(QFrame::NoFrame);
    mInfoTextView->setStyleSheet(QStringLiteral("QPlainTextEdit { background: #f5f5f5; border-radius: 8px; color: %1; }")
        .arg(QZ_AppColors::kSecondaryText.name()));
    mInfoTextView->hide();
    for (QWidget *view : {static_cast<QWidget *>(mUpgradeButton), static_cast<QWidget *>(mCancelButton),
                          static_cast<QWidget *>(mProgressLabel),
                          static_cast<QWidget *>(mUpgradeProgress), static_cast<QWidget *>(mInfoTextView)})
        column->addWidget(view, 0, Qt::AlignHCenter);
    // Takes up the spare height below, so the controls stay together at the top, also while the
    // log is hidden.
    column->addStretch(1);
    connect(mUpgradeButton, &QPushButton::clicked, this, &QZ_WatchUpgradeDetailViewController::upgradeAction);
    connect(mCancelButton, &QPushButton::clicked, this, &QZ_WatchUpgradeDetailViewController::cancelAction);

    QZ_WatchAutoDFUManager *manager = QZ_WatchAutoDFUManager::shareWatchAutoDFUManager();
    showPercentage(0);
    // The manager is shared and may already be in a run when the page loads, so the buttons follow
    // its model instead of assuming a fresh start. The bar begins at 0 either way and catches up
    // with the next didTransferPercentage.
    showRunning(manager->model() != QZ_WatchAutoDFUManager::Idle);
    // With the page as receiver, Qt drops these connections when it is destroyed, so the manager
    // can go on signalling after the page has gone.
    connect(manager, &QZ_WatchAutoDFUManager::didTransferPercentage, this, &QZ_WatchUpgradeDetailViewController::showPercentage);
    connect(manager, &QZ_WatchAutoDFUManager::didError, this, &QZ_WatchUpgradeDetailViewController::didError);
    connect(manager, &QZ_WatchAutoDFUManager::didFinishUpgrade, this, &QZ_WatchUpgradeDetailViewController::didFinishUpgrade);
}

void QZ_WatchUpgradeDetailViewController::showPercentage(int percentage)
{
    mProgressLabel->setText(QStringLiteral("%1 %").arg(percentage));
    // Multiplied before the integer division: 42 gives 42 * 1000 / 100 = 420 of the bar's 1000
    // steps.
    mUpgradeProgress->setValue(percentage * kBarSteps / 100);
}

void QZ_WatchUpgradeDetailViewController::formatInfoText(const QString &text)
{
    mInfoTextView->show();
    // The stamp is the phone's own clock time, as the guardian reads the time everywhere else.
    mInfoTextView->appendPlainText(QZ_Clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral("--") + text);
    // Keeps the newest line in view once the log is taller than its fixed 300.
    mInfoTextView->verticalScrollBar()->setValue(mInfoTextView->verticalScrollBar()->maximum());
}

void QZ_WatchUpgradeDetailViewController::upgradeAction()
{
    // The disabled button is the page's mark of a running upgrade, so a call that does not come
    // from a click cannot start a second one either.
    if (mUpgradeButton->isEnabled())
        startUpgrade();
}

void QZ_WatchUpgradeDetailViewController::startUpgrade()
{
    formatInfoText(QZ_Localizable::text("开始升级"));
    // Set before the manager is called: should it report an error before returning, didError puts
    // the buttons back, and a later showRunning(true) would wrongly undo that.
    showRunning(true);
    QZ_WatchAutoDFUManager::shareWatchAutoDFUManager()->startUpgrade();
}

// Resets the page alone and never calls the manager. It serves all three endings: cancelAction,
// didError and didFinishUpgrade.
void QZ_WatchUpgradeDetailViewController::stopUpgrade()
{
    formatInfoText(QZ_Localizable::text("停止升级"));
    showPercentage(0);
    showRunning(false);
}

void QZ_WatchUpgradeDetailViewController::showRunning(bool running)
{
    mUpgradeButton->setEnabled(!running);
    mCancelButton->setVisible(running);
}

void QZ_WatchUpgradeDetailViewController::cancelAction()
{
    // The manager ends a cancelled run quietly, so no didError can be relied on to reset the page;
    // the next call does it.
    QZ_WatchAutoDFUManager::shareWatchAutoDFUManager()->stopUpgrade();
    stopUpgrade();
}

void QZ_WatchUpgradeDetailViewController::didError(const QString &text)
{
    // An empty text is no end of the run for the page: nothing is logged and the buttons stay as
    // they are.
    if (text.isEmpty())
        return;
    formatInfoText(text);
    stopUpgrade();
}

void QZ_WatchUpgradeDetailViewController::didFinishUpgrade()
{
    showPercentage(100);
    formatInfoText(QZ_Localizable::text("升级成功"));
    QZ_Notifier::instance().showAlert(QZ_Localizable::text("温馨提示"),
                                      QZ_Localizable::text("升级成功，由于手机功能限制，请重启手机蓝牙开关以确保蓝牙功能使用正常！"),
                                      {QZ_Localizable::text("确定")});
    stopUpgrade();
    // Calls the base version by name to leave at once; the page's own override would ask for
    // confirmation if the manager were not yet Idle.
    QZ_BaseViewController::naviBackBtnAction();
}

void QZ_WatchUpgradeDetailViewController::naviBackBtnAction()
{
    if (QZ_WatchAutoDFUManager::shareWatchAutoDFUManager()->model() == QZ_WatchAutoDFUManager::Idle) {
        QZ_BaseViewController::naviBackBtnAction();
        return;
    }
    // The answer may come after the page has been deleted; the guarded pointer is then null and
    // the callback does nothing, where a captured this would dangle.
    QPointer<QZ_WatchUpgradeDetailViewController> page(this);
    QZ_Notifier::instance().showAlert(QZ_Localizable::text("温馨提示"),
                                      QZ_Localizable::text("升级过程中退出有可能导致升级失败，确定退出？"),
                                      {QZ_Localizable::text("取消"), QZ_Localizable::text("确定")}, [page](int button) {
                                          // The number is the button's place in the list above: 0
                                          // is "取消" and stays, 1 is "确定" and leaves. The base
                                          // version is called because the override would put the
                                          // same question again while the run lasts.
                                          if (page && button == 1)
                                              page->QZ_BaseViewController::naviBackBtnAction();
                                      });
}
