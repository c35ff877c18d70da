#pragma once

#include "AccountServiceSimulator.h"
#include "DevServerFirmwareService.h"
#include "DevServerImageUploads.h"
#include "DevServerInfoPages.h"
#include "DevServerInsurancePages.h"
#include "DevServerMapServices.h"
#include "DevServerNewsPages.h"
#include "DevServerOperatorPictures.h"
#include "DevServerSecondFamily.h"
#include "DevServerStoryContent.h"
#include "DevServerStoryService.h"
#include "DevServerWishVoices.h"

#include <QHostAddress>
#include <QHttpServer>
#include <QMap>
#include <QString>

// The simulated HTTP services, over TLS with the shared test CA like the device server: the
// account service, the TMS service's firmware check and images, and one web server for the news
// service (pages and ads) and the launch-image service, which the upload and later services join as
// their routes come. Each listens on its own loopback port.
class DevServerHttpServices {
public:
    explicit DevServerHttpServices(const QString &verifyKey);

    bool start(const QHostAddress &address);
    QString errorString() const { return mError; }

    AccountServiceSimulator &account() { return mAccount; }
    DevServerNewsPages &newsPages() { return mNewsPages; }
    DevServerInfoPages &infoPages() { return mInfoPages; }
    DevServerInsurancePages &insurancePages() { return mInsurancePages; }
    // "https://<address>:<port>" of the web server, once started.
    QString webBase() const;
    DevServerOperatorPictures &operatorPictures() { return mOperatorPictures; }
    DevServerFirmwareService &firmware() { return mFirmware; }
    DevServerMapServices &mapServices() { return mMapServices; }
    DevServerSecondFamily &secondFamily() { return mSecondFamily; }
    DevServerImageUploads &imageUploads() { return mImageUploads; }
    DevServerWishVoices &wishVoices() { return mWishVoices; }
    DevServerStoryService &story() { return mStory; }
    DevServerStoryContent &storyContent() { return mStoryContent; }
    // The deployment's HTTP roles, each at the "127.0.0.1:<port>" of the service that plays it.
    QMap<QString, QString> roleHosts() const;

private:
    AccountServiceSimulator mAccount;
    QHttpServer mWeb;
    DevServerNewsPages mNewsPages;
    DevServerInfoPages mInfoPages;
    DevServerInsurancePages mInsurancePages;
    DevServerOperatorPictures mOperatorPictures;
    DevServerFirmwareService mFirmware; // the TMS role
    DevServerMapServices mMapServices;
    DevServerSecondFamily mSecondFamily; // the S1 role, on a port of its own
    DevServerImageUploads mImageUploads;
    DevServerWishVoices mWishVoices;
    DevServerStoryService mStory; // the story toy's partner server, the ST role
    DevServerStoryContent mStoryContent; // its content host, the SR role
    QHostAddress mAddress;
    quint16 mWebPort = 0;
    QString mError;
};
