#pragma once

#include "QZ_HttpJob.h"

#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>

// The account service's plain registration of a derived account ("/registration"): form fields
// only, no operation number, auth block or info record. The reply must be a JSON object.
class QZ_RegistrationPost : public QZ_HttpJob {
    Q_OBJECT
public:
    static constexpr qint64 kTimeoutMsecs = kDefaultTimeoutMsecs;

    // Fields loginName, password and confirmPassword (both the password), email and source.
    QZ_RegistrationPost(const QString &loginName, const QString &password, const QString &email,
                        const QString &source, QObject *parent = nullptr);

    // The domain of the e-mail addresses made up for derived accounts.
    static QString makerMailDomain() { return QStringLiteral("luvetra.example"); }

    QList<QPair<QString, QString>> fields() const { return mFields; }
    // The service's answer once the job succeeded.
    QJsonObject reply() const { return mReply; }

protected:
    Status prepareResult(const QByteArray &body) override;

private:
    QZ_RegistrationPost(QList<QPair<QString, QString>> fields, QObject *parent);

    QList<QPair<QString, QString>> mFields;
    QJsonObject mReply;
};
