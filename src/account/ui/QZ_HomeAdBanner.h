#pragma once

#include "QZ_AccountRequest.h"

#include <QList>
#include <QPointer>
#include <QVariantList>
#include <QWidget>

class QAbstractButton;
class QPushButton;
class QZ_BaseViewController;
class QZ_PageControl;
class QZ_PagedScrollArea;
class QZ_Timer;

// The home tab's ad banner: the news service's ad list, the paging picture strip with its page
// control and 5 s steps, and taps that open an ad's page above the home screen. Without ads (or
// abroad) it shows the default picture, which opens nothing.
class QZ_HomeAdBanner : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 kAdStepMsecs = 5000;
    static constexpr int kDefaultAdTag = 100;

    QZ_HomeAdBanner(QZ_BaseViewController *screen, QWidget *parent);

    void httpCall_getAd();
    // One picture button a page for the ads known now (the default picture without any).
    void fillAdViews();
    void timerScrollAdView();
    void adBtnAction(QAbstractButton *button);
    // The strip came to rest after a swipe: the page under it becomes current.
    void adScrollViewDidEndDecelerating();
    // Back to the first picture.
    void showFirstPage();

    QZ_PagedScrollArea *mAdScrollView() const { return mAdScrollView_; }
    QZ_PageControl *mAdPageControl() const { return mAdPageControl_; }
    QVariantList mAdInfoArr() const { return mAdInfoArr_; }
    QList<QPushButton *> adButtons() const { return mAdButtons; }
    QZ_AccountRequest *httpRequest() const { return mAdRequest; }
    bool isAdTimerActive() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void getAd_requestFinished(QZ_AccountRequest *request);
    void httpCall_requestFailed(QZ_AccountRequest *request);
    void layoutAdViews();

    QZ_BaseViewController *mScreen;
    QZ_PagedScrollArea *mAdScrollView_ = nullptr;
    QZ_PageControl *mAdPageControl_ = nullptr;
    QList<QPushButton *> mAdButtons;
    QVariantList mAdInfoArr_;
    QPointer<QZ_AccountRequest> mAdRequest;
    QZ_Timer *mAdTimer = nullptr;
};
