#pragma once

#include "KPVelaHTTPRequest.h"

#include <QPointer>

// Told when a request starts; the one operation is optional.
class BTVelaHTTPDelegate : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual void requestStartedOnRquestThread(KPVelaHTTPRequest *request) { Q_UNUSED(request) }
};

// A channel request that tells its delegate the moment it goes out.
class BTVelaHTTPRequest : public KPVelaHTTPRequest {
    Q_OBJECT
public:
    using KPVelaHTTPRequest::KPVelaHTTPRequest;

    BTVelaHTTPDelegate *reroZoduVelaDelegate() const { return mDelegate; }
    void setReroZoduVelaDelegate(BTVelaHTTPDelegate *delegate) { mDelegate = delegate; }

protected:
    void sending() override;

private:
    QPointer<BTVelaHTTPDelegate> mDelegate;
};
