#pragma once

#include "QZTest.h"
#include "DevServerCertificates.h"
#include "DevServerImageUploads.h"
#include "DevServerSecondFamily.h"
#include "QZTestDeployment.h"
#include "QZLib.h"
#include "QZTestWorld.h"
#include "QZ_DeploymentConfig.h"
#include "QZ_DeviceInfo.h"
#include "QZ_GlobalData.h"
#include "QZ_HttpJob.h"
#include "QZ_RX27GlobalData.h"
#include "QZ_SystemConfig.h"
#include "QZ_Timing.h"

#include <QHttpServer>
#include <QNetworkAccessManager>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>

// The second family's service and the picture upload service, in process over TLS with the
// shared test CA, with the deployment pointing S1 and U1 at them and the service checking every
// post's check value with the phone's device id.
class RX27ServiceWorld {
public:
    static inline const QString kVerifyKey = QStringLiteral("Rx7Vk2Lm9Qw4Er1Ty8Ui5Op3As6Df0Gh");
    static inline const QString kGuardianUid = QStringLiteral("10001");
    static inline const QString kGuardianLogin = QStringLiteral("13800000000");

    DevServerSecondFamily service;
    // Where the deployment sends the IM client (empty: no IM service is deployed).
    QString imEndpoint;
    // The IM link's keep-alive period the deployment names (0: the link's own).
    int imKeepAliveMsecs = 0;
    // Calls carry no sound, as test beds ask (false: the machine's sound devices).
    bool imSilentSound = true;
    DevServerImageUploads uploads;
    QHttpServer web;

    // Once per test class.
    bool start()
    {
        uploads.registerRoutes(web);
        const DevServerCertificates &certificates = DevServerCertificates::shared();
        web.sslSetup(certificates.serverCertificate(), certificates.serverKey(), QSsl::TlsV1_2OrLater);
        mWebPort = web.listen(QHostAddress::LocalHost, 0);
        uploads.setBaseUrl(QStringLiteral("https://127.0.0.1:%1").arg(mWebPort));
        return service.start() && mWebPort != 0 && mDir.isValid();
    }

    // Before each test: a fresh application, the demo world's section, the main edition (or the
    // given one) pointed at the services, nobody logged in.
    void setUp(int edition = QZ_SystemConfig::kEditionMain, const QString &caFile = DevServerCertificates::sharedCaFile(),
               const QString &serviceHost = {})
    {
        QZTestWorld::reset();
        QZ_RX27GlobalData::destoryData();
        // A kept-alive connection would skip the handshake that a new trust setting must judge.
        QZ_HttpJob::network()->clearConnectionCache();
        service.serveWorld(DevServerSecondFamily::demoSection());
        service.clearReceived();
        uploads.clearRecords();
        service.checkCrc(QZ_DeviceInfo::deviceIdentifier(), kVerifyKey);
        deploy(edition, caFile, serviceHost.isEmpty() ? QStringLiteral("127.0.0.1:%1").arg(service.port()) : serviceHost);
        QZ_GlobalData::shareQZData()->setMHttpVerifyKey(kVerifyKey);
    }

    void deploy(int edition, const QString &caFile, const QString &serviceHost)
    {
        const QJsonObject hosts{{"S1", serviceHost}, {"U1", QStringLiteral("127.0.0.1:%1").arg(mWebPort)}};
        QJsonObject im{{"appKey", "luvetra#vyxcall"}, {"endpoint", imEndpoint}};
        if (imKeepAliveMsecs > 0)
            im.insert("keepAliveMsecs", imKeepAliveMsecs);
        if (imSilentSound)
            im.insert("sound", "silent");
        loadTestDeployment(mDir.path(), {{"hosts", hosts}, {"caFile", caFile}, {"httpVerifyKey", kVerifyKey}, {"imCloud", im}});
        QZ_SystemConfig::resetShared();
        QZ_SystemConfig::shareSystemConfig()->setVersionType(edition);
    }

    void tearDown() { QZ_RX27GlobalData::destoryData(); }

    static void logIn(const QString &uid = kGuardianUid, const QString &login = kGuardianLogin)
    {
        QZ_GlobalData *data = QZ_GlobalData::shareQZData();
        data->setMLoginSuccess(true);
        data->setMLoginUidStr(uid);
        data->setMUserNameStr(login);
    }

    // Logs in once the facade's start-up login has run: made later, that login (0.5 s after the
    // facade) would forget the guardian's uid.
    static void logInAfterTheFacadeStarts()
    {
        QZLib::shareQZ();
        QZ_Timing::advance(QZLib::kAutoLoginDelayMsecs + 1);
        logIn();
    }

    // Runs a job to its end; false when finished() did not come.
    static bool run(QZ_HttpJob &job)
    {
        QSignalSpy spy(&job, &QZ_HttpJob::finished);
        job.start();
        return spy.size() == 1 || spy.wait(QZTest::kEventMsecs);
    }

    QString tempPath() const { return mDir.path(); }

private:
    QTemporaryDir mDir;
    quint16 mWebPort = 0;
};
