#pragma once

#include "QZ_BaseEditViewController.h"
#include "QZ_BusyIndicatorView.h"

#include <QNetworkReply>
#include <QPointer>

// The base of the screens that post HTTP requests: the request in flight is cancelled when the
// screen goes, and one network busy indicator at a time covers the application window.
class QZ_BaseHttpViewController : public QZ_BaseEditViewController {
    Q_OBJECT
public:
    static constexpr qint64 kNetWaitTimeoutMsecs = 60000;

    explicit QZ_BaseHttpViewController(QWidget *parent = nullptr);
    ~QZ_BaseHttpViewController() override;

    QNetworkReply *mHttpHandler() const { return mHttpHandler_; }
    // The request in flight; the screen cancels it when released.
    void setMHttpHandler(QNetworkReply *reply) { mHttpHandler_ = reply; }

    // Replaces any indicator still shown by a new one that hides itself after 60 s.
    QZ_BusyIndicatorView *showNetWaitProgress();
    void hideNetWaitProgress();
    QZ_BusyIndicatorView *mHttpHud() const { return mHttpHud_; }

protected:
    void viewWillDisappear() override;

private:
    QPointer<QNetworkReply> mHttpHandler_;
    QPointer<QZ_BusyIndicatorView> mHttpHud_;
};
