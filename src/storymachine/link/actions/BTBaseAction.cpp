/*
 * Base of an action that owns at most one service and passes its outcome on. runService() replaces
 * the current service, makes this object its delegate and sends the request; errors then go out
 * through onError() and data through sendData().
 */
#include "BTBaseAction.h"

BTBaseAction::BTBaseAction(QObject *parent) : BTReceiveDataDelegate(parent) {}

BTBaseAction::~BTBaseAction()
{
    cancelService();
}

void BTBaseAction::start()
{
    if (mService)
        mService->sendServiceRequest();
}

void BTBaseAction::cancel()
{
    if (mService)
        mService->cancel();
}

void BTBaseAction::cancelAndClearDelegate()
{
    // Receivers go first, so that nothing reported during the cancel reaches them.
    mTarget = nullptr;
    mDelegate = nullptr;
    cancel();
}

void BTBaseAction::cancelService()
{
    if (!mService)
        return;
    // Detached now, because the service lives on until the event loop deletes it.
    mService->setServiceDelegate(nullptr);
    // Its request may be the one whose reply is calling us now: it goes once that has returned.
    mService.release()->deleteLater();
}

void BTBaseAction::runService(std::unique_ptr<BTBaseService> service)
{
    cancelService();
    mService = std::move(service);
    mService->setServiceDelegate(this);
    mService->sendServiceRequest();
}

std::optional<BTServiceError> BTBaseAction::onError(const BTServiceResult &result)
{
    if (!result.error)
        return std::nullopt;
    // A target takes precedence: while one is set the delegate hears of no error, even if the
    // target has no failedSelector.
    if (mTarget) {
        if (mTarget->failedSelector)
            mTarget->failedSelector(this, *result.error);
    } else if (mDelegate && mDelegate->onActionWithError) {
        mDelegate->onActionWithError(this, *result.error);
    }
    return result.error;
}

void BTBaseAction::sendData(const BTActionData &data)
{
    if (delegateAnswersData())
        mDelegate->onActionWithData(this, data);
}
