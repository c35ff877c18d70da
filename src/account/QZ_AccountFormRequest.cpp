/*
 * Routes both a new send and the destructor through drop(), so that a request is abandoned before
 * its deletion is queued.
 */
#include "QZ_AccountFormRequest.h"

QZ_AccountFormRequest::QZ_AccountFormRequest(QObject *owner) : QObject(owner) {}

QZ_AccountFormRequest::~QZ_AccountFormRequest()
{
    drop();
}

void QZ_AccountFormRequest::drop()
{
    if (!mRequest)
        return;
    mRequest->abandon();
    mRequest->deleteLater();
    mRequest = nullptr;
}

void QZ_AccountFormRequest::send(QZ_AccountOperation operation, SuccessAction onSuccess)
{
    drop();
    auto *request = new QZ_AccountRequest(std::move(operation), this);
    mRequest = request;
    // The captured pointer outlives onSuccess: deleteLater frees the request only once control is
    // back in the event loop.
    connect(request, &QZ_HttpJob::finished, this, [request, onSuccess = std::move(onSuccess)] {
        request->deleteLater();
        if (request->isSuccess() && onSuccess)
            onSuccess(*request);
    });
    request->start();
}
