#pragma once

#include "QZ_HttpJob.h"
#include "QZ_RX27Operation.h"

#include <QJsonObject>
#include <QVariantMap>

// One form post to the second family's service: "opt", "auth" and "info" in that order, the info
// written to JSON once so that the auth block's check value covers the very bytes posted. The reply
// is a JSON object with an integer "error" (a number or numeric text); 0 is success, any other a
// service error, and anything else (not JSON, no integer "error") a malformed reply. What the user
// is told follows the sender: a screen hears every outcome, a background reload nothing.
class QZ_RX27Request : public QZ_HttpJob {
    Q_OBJECT
public:
    enum class Feedback {
        Screen, // unreachable: alert; refusal: alert with "msg"; transport failure: toast
        Silent,
    };

    QZ_RX27Request(QZ_RX27Operation operation, const QVariantMap &info, Feedback feedback, QObject *parent = nullptr);

    QZ_RX27Operation operation() const { return mOperation; }
    QByteArray postedInfoText() const { return mInfoText; }

    int error() const { return mError; }
    // "msg" when it is text, else empty.
    QString message() const;
    QVariantList list() const;
    QVariant data() const;
    QVariantMap relation() const;
    bool hasRelation() const { return mReply.contains(QStringLiteral("relation")); }
    const QJsonObject &reply() const { return mReply; }

    // The envelope rule alone, for a body from anywhere: the status a reply of this body ends with.
    static Status envelopeStatus(const QByteArray &body, QJsonObject *reply = nullptr, int *error = nullptr);

protected:
    Status prepareResult(const QByteArray &body) override;
    void sending() override { mSent = true; }
    void finishing() override;

private:
    QZ_RX27Request(QZ_RX27Operation operation, QByteArray infoText, Feedback feedback, QObject *parent);

    QZ_RX27Operation mOperation;
    QByteArray mInfoText;
    Feedback mFeedback;
    QJsonObject mReply;
    int mError = 0;
    bool mSent = false;
};
