#pragma once

#include <QByteArray>
#include <QNetworkReply>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>

class QNetworkAccessManager;

// The account service's plain registration of a derived account ("/registration"): form fields
// only, no operation number, auth block or info record. One post, one finished() signal.
class QZ_RegistrationPost : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kTimeoutMsecs = 60 * 1000;

    // Fields loginName, password and confirmPassword (both the password), email and source.
    QZ_RegistrationPost(const QString &loginName, const QString &password, const QString &email,
                        const QString &source, QObject *parent = nullptr);
    ~QZ_RegistrationPost() override;

    // The domain of the e-mail addresses made up for derived accounts.
    static QString makerMailDomain() { return QStringLiteral("luvetra.example"); }

    QList<QPair<QString, QString>> fields() const { return mFields; }
    // Posts once; finished() follows, also when no usable address is configured.
    void start();
    // Stops a running post without finished().
    void cancel();

signals:
    // transportOk false: no HTTP answer (or an HTTP error status); body is then empty.
    void finished(bool transportOk, const QByteArray &body);

private:
    void onFinished();

    QList<QPair<QString, QString>> mFields;
    QNetworkAccessManager *mNetwork;
    QPointer<QNetworkReply> mReply;
};
