#pragma once

#include "QZ_BaseEditViewController.h"
#include "QZ_BusyIndicatorView.h"
#include "QZ_HttpJob.h"

#include <QPointer>

// The base of the screens that post HTTP requests: the request in flight is cancelled when the
// screen goes, and one network busy indicator at a time covers the application window.
class QZ_BaseHttpViewController : public QZ_BaseEditViewController {
    Q_OBJECT
public:
    static constexpr qint64 kNetWaitTimeoutMsecs = 60000;

    explicit QZ_BaseHttpViewController(QWidget *parent = nullptr);
    ~QZ_BaseHttpViewController() override;

    // The job in flight; the screen abandons it when released, so it reports nothing afterwards.
    QZ_HttpJob *mHttpHandler() const { return mHttpHandler_; }

    // Makes the job the screen's request in flight and starts it under the busy indicator; a
    // request still in flight is dropped first, and reports nothing.
    void startRequest(QZ_HttpJob *job);
    // A request of this screen finished: the indicator goes, the slot is freed when it held this
    // job, and the job is deleted once its finished() has returned.
    void endRequest(QZ_HttpJob *job);

    // Replaces any indicator still shown by a new one that hides itself after 60 s.
    QZ_BusyIndicatorView *showNetWaitProgress();
    void hideNetWaitProgress();
    QZ_BusyIndicatorView *mHttpHud() const { return mHttpHud_; }

protected:
    void viewWillDisappear() override;

private:
    QPointer<QZ_HttpJob> mHttpHandler_;
    QPointer<QZ_BusyIndicatorView> mHttpHud_;
};
