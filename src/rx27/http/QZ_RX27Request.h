#pragma once

#include "QZ_HttpJob.h"
#include "QZ_RX27Operation.h"

#include <QJsonObject>

// One form post to the second family's service: "opt", "auth" and "info" in that order, the info
// written to JSON once so that the auth block's check value covers the very bytes posted. The reply
// is a JSON object with an integer "error" (a number or numeric text); 0 is success, any other a
// service error, and anything else (not JSON, no integer "error") a malformed reply. A success
// whose result is not shaped as the operation's is malformed too (QZ_RX27Call reads each
// operation's typed result). What the user is told follows the sender: a screen hears every
// outcome, a background reload nothing.
class QZ_RX27Request : public QZ_HttpJob {
    Q_OBJECT
public:
    enum class Feedback {
        Screen, // unreachable: alert; refusal: alert with "msg"; transport failure: toast
        Silent,
    };

    QZ_RX27Request(QZ_RX27Operation operation, const QJsonObject &info, Feedback feedback, QObject *parent = nullptr);

    QZ_RX27Operation operation() const { return mOperation; }
    QByteArray postedInfoText() const { return mInfoText; }

    int error() const { return mError; }
    // "msg" when it is text, else empty.
    QString message() const { return mMessage; }

    // The envelope rule alone, for a body from anywhere: the status a reply of this body ends with.
    static Status envelopeStatus(const QByteArray &body, QJsonObject *reply = nullptr, int *error = nullptr);

protected:
    // Takes the result out of a successful reply; a problem with its shape, or empty.
    virtual QString readResult(const QJsonObject &) { return {}; }
    Status prepareResult(const QByteArray &body) override;
    void sending() override { mSent = true; }
    void finishing() override;

private:
    QZ_RX27Request(QZ_RX27Operation operation, QByteArray infoText, Feedback feedback, QObject *parent);

    QZ_RX27Operation mOperation;
    QByteArray mInfoText;
    Feedback mFeedback;
    QString mMessage;
    int mError = 0;
    bool mSent = false;
};
