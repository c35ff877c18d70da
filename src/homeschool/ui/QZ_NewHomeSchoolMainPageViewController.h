#pragma once

#include "QZ_BaseViewController.h"
#include "QZ_NetHud.h"

#include <QPointer>
#include <QStringList>

class QLabel;
class QPushButton;
class QScrollArea;
class QZ_NewHomeSchoolConfigModel;
class QZ_NewHomeSchoolMainPageTableViewCell;
struct QZ_HomeSchoolAnswer;
struct QZ_HomeSchoolChildEvent;
class QZ_Timer;

// Size: one page of some twenty labels and buttons laid out by hand, all filled from the one configuration;
// the switch's save and the ruler's timer are its only behaviour.
// "家校提醒" of the selected watch: whether the reminder is complete and on, the day's times on a
// ruler whose bar follows the clock, the repeat days, the latest reminder and the home and school
// rows. The switch saves the periods with their switch flipped; switching on first makes sure the
// watch locates continuously. Inert until the manager holds the configuration.
class QZ_NewHomeSchoolMainPageViewController : public QZ_BaseViewController {
    Q_OBJECT
public:
    static constexpr qint64 kProgressMsecs = 60 * 1000;
    static const QStringList &progressFrontWidthArray();

    explicit QZ_NewHomeSchoolMainPageViewController(QWidget *parent = nullptr);

    QLabel *statusLabel() const { return mStatusLabel; }
    QPushButton *onOffButton() const { return mOnOffButton; }
    QPushButton *setTimeButton() const { return mSetTimeButton; }
    QPushButton *noticeButton() const { return mNoticeButton; }
    QWidget *noticeView() const { return mNoticeView; }
    QLabel *noticeLabel() const { return mNoticeLabel; }
    QLabel *noticeIconImageView() const { return mNoticeIcon; }
    QLabel *repeatLabel() const { return mRepeatLabel; }
    QLabel *progressFrontImageView() const { return mProgressFront; }
    QScrollArea *mainScrollView() const { return mScroll; }
    // 上午到校, 午休, 下午到校, 放学, 到家.
    QList<QLabel *> timeLabels() const { return mTimeLabels; }
    // The captions over the bar's marks, left to right.
    QList<QLabel *> captionLabels() const { return mCaptions; }
    QZ_NewHomeSchoolMainPageTableViewCell *homeSchoolRow(int row) const { return mRows.value(row); }
    QString statusBackImageName() const { return mStatusBackName; }
    QString clockBackImageName() const { return mClockBackName; }
    QString onOffBackImageName() const { return mButtonBackName; }
    bool isBusy() const { return mNetHud.isShown(); }

    void onProgressAnimations(int index, bool animated);

protected:
    void viewDidLoad() override;
    void viewWillAppear() override;
    void viewDidAppear() override;
    void viewWillDisappear() override;
    void handleSocketDisconnect(const QZ_LinkDropped &dropped) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void initView();
    void initLocalizable();
    void initData();
    void updateViewData();
    void layoutPage();
    void canShowOpenAlert();
    QZ_NewHomeSchoolConfigModel &getCurrentHomeSchoolConfigDic() const;
    QVariantMap currentDevice() const;
    void reUpdateProgressViewTimeOut();
    void onOffButtonAction();
    void switchOnAnswered(int buttonIndex);
    void sendOnOff();
    void packageOnOffHomeSchool();
    void packageQueryUsrConfig();
    void homeSchoolResponse(const QZ_HomeSchoolAnswer &answer);
    void childEventAdded(const QZ_HomeSchoolChildEvent &event);
    void openHomeRow(int row);
    void setCaptionColour(const QColor &colour);

    QZ_NetHud mNetHud;
    QZ_Timer *mProgressTimer = nullptr;
    bool mOpenAlertUp = false;
    QString mStatusBackName;
    QString mClockBackName;
    QString mButtonBackName;

    QScrollArea *mScroll = nullptr;
    QWidget *mContent = nullptr;
    QLabel *mTopBack = nullptr;
    QLabel *mStatusBack = nullptr;
    QLabel *mStatusLabel = nullptr;
    QLabel *mClockBack = nullptr;
    QLabel *mSetTimeLabel = nullptr;
    QPushButton *mSetTimeButton = nullptr;
    QList<QLabel *> mCaptions;
    QLabel *mProgressBack = nullptr;
    QLabel *mProgressFront = nullptr;
    QList<QLabel *> mTimeLabels;
    QLabel *mRepeatLabel = nullptr;
    QWidget *mNoticeView = nullptr;
    QLabel *mNoticeIcon = nullptr;
    QLabel *mNoticeLabel = nullptr;
    QPushButton *mNoticeButton = nullptr;
    QWidget *mTable = nullptr;
    QList<QZ_NewHomeSchoolMainPageTableViewCell *> mRows;
    QPushButton *mOnOffButton = nullptr;
};
