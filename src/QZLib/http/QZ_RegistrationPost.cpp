/*
 * Posts the registration form and keeps the JSON object that answers it. The public constructor
 * only lists the fields; the private one it delegates to both posts and stores them.
 */
#include "QZ_RegistrationPost.h"

#include "QZ_AccountForm.h"

#include <QJsonDocument>

QZ_RegistrationPost::QZ_RegistrationPost(const QString &loginName, const QString &password, const QString &email,
                                         const QString &source, QObject *parent)
    : QZ_RegistrationPost({{QStringLiteral("loginName"), loginName},
                           {QStringLiteral("password"), password},
                           {QStringLiteral("confirmPassword"), password},
                           {QStringLiteral("email"), email},
                           {QStringLiteral("source"), source}},
                          parent)
{
}

// The base class is initialised before the members, so plainPost reads the list before it is moved
// into mFields.
QZ_RegistrationPost::QZ_RegistrationPost(QList<QPair<QString, QString>> fields, QObject *parent)
    : QZ_HttpJob(QZ_AccountForm::plainPost(QStringLiteral("/registration"), fields, true), parent),
      mFields(std::move(fields))
{
}

QZ_HttpJob::Status QZ_RegistrationPost::prepareResult(const QByteArray &body)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isObject())
        return {StatusCode::MalformedReply, QStringLiteral("reply is not a JSON object")};
    // An object is a Success whatever it says, so a refusal inside it shows only in reply().
    mReply = document.object();
    return {StatusCode::Success, {}};
}
