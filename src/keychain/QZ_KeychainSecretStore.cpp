/*
 * Turns each read, write or removal into a QtKeychain job of its own under one service name. The
 * calls return before the keyring has answered, and the outcome reaches the caller's handler when
 * the job finishes.
 */
#include "QZ_KeychainSecretStore.h"

#include <QDebug>
#include <QLoggingCategory>
#include <qt6keychain/keychain.h>

namespace {
Q_LOGGING_CATEGORY(lcKeyring, "qz.keyring", QtWarningMsg)
} // namespace

QZ_KeychainSecretStore::QZ_KeychainSecretStore(const QString &service)
    : mService(service)
{
}

void QZ_KeychainSecretStore::readSecret(const QString &key, ReadHandler onRead)
{
    auto *job = new QKeychain::ReadPasswordJob(mService);
    // The job deletes itself after finished, so nothing here owns it, and it is still alive while
    // the handler below reads it.
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(key);
    QObject::connect(job, &QKeychain::Job::finished, job, [job, onRead = std::move(onRead)](QKeychain::Job *) {
        const bool found = job->error() == QKeychain::NoError;
        // A missing entry is an ordinary answer: the handler gets false and an empty text, with no
        // warning logged.
        if (!found && job->error() != QKeychain::EntryNotFound)
            qCWarning(lcKeyring).noquote() << "keyring read failed:" << job->errorString();
        if (onRead)
            onRead(found, found ? job->textData() : QString());
    });
    job->start();
}

void QZ_KeychainSecretStore::writeSecret(const QString &key, const QString &secret, WriteHandler onWritten)
{
    auto *job = new QKeychain::WritePasswordJob(mService);
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(key);
    job->setTextData(secret);
    QObject::connect(job, &QKeychain::Job::finished, job, [job, onWritten = std::move(onWritten)](QKeychain::Job *) {
        if (onWritten)
            onWritten(job->error() == QKeychain::NoError);
    });
    job->start();
}

void QZ_KeychainSecretStore::removeSecret(const QString &key)
{
    // Takes no handler, so the caller is not told how the removal ended.
    auto *job = new QKeychain::DeletePasswordJob(mService);
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(key);
    job->start();
}

// The entry the application looks up with its first secret read or written.
extern "C" Q_DECL_EXPORT QZ_SecretStore *qz_createSecretStore(const QString &service)
{
    // Each call makes a new store and keeps no pointer to it, so the caller owns the result.
    return new QZ_KeychainSecretStore(service);
}
