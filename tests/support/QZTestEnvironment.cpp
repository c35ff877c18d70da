/*
 * Points the application's process-wide services at a sandbox for as long as one object lives. The
 * constructor installs the temporary paths, the time scale and the in-memory secrets;
 * resetBetweenTests() drops shared instances and installs the sandbox's preferences and secrets
 * again.
 */
#include "QZTestEnvironment.h"

#include "QZ_AlertEnigne.h"
#include "QZ_Clock.h"
#include "QZ_FMDBEngine.h"
#include "QZ_GlobalData.h"
#include "QZ_Notifier.h"
#include "QZ_Paths.h"
#include "QZ_Preferences.h"
#include "QZ_SecretStore.h"
#include "QZ_SocketSession.h"
#include "QZ_SystemConfig.h"
#include "QZ_Timing.h"

QZTestEnvironment::QZTestEnvironment()
{
    // The shipped deployment, read from the source tree as the application reads its own file.
    qputenv("QZ_DEPLOYMENT", QZ_SOURCE_DIR "/resources/deployment.json");
    QZ_Preferences::useFile(mDir.filePath(QStringLiteral("preferences.ini")));
    QZ_Paths::setDocumentsFolder(mDir.filePath(QStringLiteral("Documents")));
    QZ_Timing::setScale(kTimeScale);
    QZ_SecretStore::setInstance(&mSecrets);
    // The data facade's login operations are the session's, as in the application.
    QZ_GlobalData::setSessionFlows(&QZ_SocketSession::shared());
}

QZTestEnvironment::~QZTestEnvironment()
{
    // The store is a member of this object, so the global pointer is cleared before the member is
    // destroyed.
    QZ_SecretStore::setInstance(nullptr);
    QZ_Preferences::useFile(QString());
}

void QZTestEnvironment::resetBetweenTests()
{
    // Chosen again before clear(), so that the sandbox's file is emptied even if a test had
    // switched to another one.
    QZ_Preferences::useFile(mDir.filePath(QStringLiteral("preferences.ini")));
    QZ_Preferences::standard().clear();
    QZ_Clock::reset();
    QZ_Timing::setScale(kTimeScale);
    QZ_Notifier::setInstance(nullptr);
    QZ_SystemConfig::resetShared();
    QZ_GlobalData::destoryData();
    QZ_FMDBEngine::destoryShareQZFMDBEngine();
    QZ_AlertEnigne::destroyShareQZAlert();
    mSecrets.clear();
    mSecrets.setAvailable(true);
    QZ_SecretStore::setInstance(&mSecrets);
}
