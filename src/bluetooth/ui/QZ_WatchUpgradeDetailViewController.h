#pragma once

#include "QZ_BaseViewController.h"

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

// "蓝牙升级": the start button, the percent, the bar and the log of the shared update manager's
// runs. It holds no run of its own: leaving it (after a confirmation during a run) leaves the
// run going, and a page opened again follows the manager's state.
class QZ_WatchUpgradeDetailViewController : public QZ_BaseViewController {
    Q_OBJECT
public:
    explicit QZ_WatchUpgradeDetailViewController(QWidget *parent = nullptr);

    QPushButton *upgradeButton() const { return mUpgradeButton; }
    // Shown during a run: ends it and leaves the watch ready for another.
    QPushButton *cancelButton() const { return mCancelButton; }
    QLabel *progressLabel() const { return mProgressLabel; }
    QProgressBar *upgradeProgress() const { return mUpgradeProgress; }
    QPlainTextEdit *infoTextView() const { return mInfoTextView; }

    void naviBackBtnAction() override;

protected:
    void viewDidLoad() override;

private:
    void cancelAction();
    void showRunning(bool running);
    void upgradeAction();
    void startUpgrade();
    void stopUpgrade();
    void showPercentage(int percentage);
    void formatInfoText(const QString &text);
    void didError(const QString &text);
    void didFinishUpgrade();

    QPushButton *mUpgradeButton = nullptr;
    QPushButton *mCancelButton = nullptr;
    QLabel *mProgressLabel = nullptr;
    QProgressBar *mUpgradeProgress = nullptr;
    QPlainTextEdit *mInfoTextView = nullptr;
};
