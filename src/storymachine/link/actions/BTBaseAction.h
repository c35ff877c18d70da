#pragma once

#include "BTBaseActionDelegate.h"
#include "BTBaseService.h"
#include "BTServiceResult.h"

#include <QPointer>

#include <memory>
#include <optional>

// One piece of story-server data a screen asks for: the action answers from the module's cache
// when it can, else runs one service, keeps the reply in the cache and hands it to its delegate.
// Owned by its screen; each start drops the call before it.
class BTBaseAction : public BTReceiveDataDelegate {
    Q_OBJECT
public:
    explicit BTBaseAction(QObject *parent = nullptr);
    ~BTBaseAction() override;

    virtual void start();
    void startHeaderAction() {}
    // Stops the call in flight; the service stays until the next start.
    void cancel();
    void cancelAndClearDelegate();
    // Drops the service in flight: it hears nothing more and goes once the reply that may be
    // calling back has returned.
    void cancelService();

    // The error the result carries, already handed to the target's failure function when a target
    // is set, else to the delegate; none for a good result.
    std::optional<BTServiceError> onError(const BTServiceResult &result);

    qint32 actionType() const { return mActionType; }
    void setActionType(qint32 type) { mActionType = type; }
    BTBaseActionDelegate *actionDelegate() const { return mDelegate; }
    void setActionDelegate(BTBaseActionDelegate *delegate) { mDelegate = delegate; }
    BTActionTarget *target() const { return mTarget; }
    void setTarget(BTActionTarget *target) { mTarget = target; }
    const BTBaseService *service() const { return mService.get(); }

protected:
    void runService(std::unique_ptr<BTBaseService> service);
    bool delegateAnswersData() const { return mDelegate && mDelegate->onActionWithData; }
    void sendData(const BTActionData &data);

private:
    qint32 mActionType = 0;
    QPointer<BTBaseActionDelegate> mDelegate;
    QPointer<BTActionTarget> mTarget;
    std::unique_ptr<BTBaseService> mService;
};
