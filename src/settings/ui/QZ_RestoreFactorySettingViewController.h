#pragma once

#include "QZ_BaseViewController.h"
#include "QZ_SocketSetTracker.h"

class QLabel;
class QPushButton;
class QScrollArea;

// The factory reset of the selected watch: what it wipes and what it keeps, a confirmation, the
// reset command; once the server confirms, the watch's product data is asked again, the watch is
// asked to locate itself, the settings flow closes and "设置成功" is shown.
class QZ_RestoreFactorySettingViewController : public QZ_BaseViewController {
    Q_OBJECT
public:
    static constexpr int kConfirmAlertTag = 2000;
    static constexpr qint64 kNetHudTimeoutMsecs = 60 * 1000;
    static constexpr int kTextSpacing = 10;

    explicit QZ_RestoreFactorySettingViewController(QWidget *parent = nullptr);
    ~QZ_RestoreFactorySettingViewController() override;

    QScrollArea *mainScrollView() const { return mMainScrollView; }
    QPushButton *restoreBtn() const { return mRestoreBtn; }
    QLabel *importAlertLabel() const { return mImportAlertLabel; }
    bool isBusy() const { return mNetHud != 0; }

    void reLayoutSubViews();
    void restoreAction();
    void alertViewClickedButtonAtIndex(int tag, int buttonIndex);
    void socketCall_ResetWatch();

protected:
    void viewDidLoad() override;
    void viewWillAppear() override;
    void viewWillDisappear() override;
    void resizeEvent(QResizeEvent *event) override;
    void handleSocketDisconnect(const QZ_LinkDropped &dropped) override;

private:
    QString selectedImei() const;
    void hearWatchReplies();
    void resetAfterTimeOut(const QString &imei);
    void hideNetHud();
    QLabel *textLabel(const QString &text, qreal points, const QString &color);

    QScrollArea *mMainScrollView = nullptr;
    QWidget *mContent = nullptr;
    QLabel *mRestoreTitleLable = nullptr;
    QWidget *mAlertView1 = nullptr;
    QWidget *mAlertView2 = nullptr;
    QLabel *mClearDataDetailLable = nullptr;
    QLabel *mRestoreFunctionDetailLable = nullptr;
    QWidget *mLineImageView = nullptr;
    QLabel *mOthersLabel = nullptr;
    QLabel *mImportAlertLabel = nullptr;
    QPushButton *mRestoreBtn = nullptr;
    QString mResettingImei; // the watch whose reset is awaiting its reply
    int mNetHud = 0;
};
