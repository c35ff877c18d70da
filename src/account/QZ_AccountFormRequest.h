#pragma once

#include "QZ_AccountOperation.h"
#include "QZ_AccountRequest.h"

#include <QObject>
#include <QPointer>
#include <functional>

// The screen side of an account-interface post: the one request a screen has in flight. Sending
// a new one abandons the previous; the owner's release abandons the one in flight, so no reply
// reaches a released screen. The request itself checks the network, shows the busy indicator and
// tells the guardian of every failure (alerts and toasts of the common reply rule); only a
// success reaches the screen's action.
class QZ_AccountFormRequest : public QObject {
    Q_OBJECT
public:
    using SuccessAction = std::function<void(const QZ_AccountRequest &request)>;

    explicit QZ_AccountFormRequest(QObject *owner);
    ~QZ_AccountFormRequest() override;

    void send(QZ_AccountOperation operation, SuccessAction onSuccess);

private:
    void drop();

    QPointer<QZ_AccountRequest> mRequest;
};
