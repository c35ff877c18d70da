#pragma once

#include "DevServerDeployment.h"
#include "DevServerHttpServices.h"
#include "FamilyNumbersFixture.h"
#include "QZ_FixturePhotoSource.h"

#include <QHostAddress>

// The family-number world with the simulator's web services beside it (the image service among
// them), the deployment's upload roles pointing there, and a photo layer that answers at once.
class PhoneBookFixture : public FamilyNumbersFixture {
public:
    PhoneBookFixture() : services(shippedKey()) {}

    DevServerHttpServices services;
    QZ_FixturePhotoSource photos;

    bool start() { return services.start(QHostAddress::LocalHost) && app.start(services.roleHosts()); }
    bool setUp()
    {
        if (!FamilyNumbersFixture::setUp())
            return false;
        app.simulation->peoplePlaces().setImageServer(services.imageUploads().imageServer());
        services.imageUploads().clearRecords();
        photos = QZ_FixturePhotoSource();
        QZ_PhotoSource::install(&photos);
        return true;
    }
    void tearDown()
    {
        QZ_PhotoSource::install(nullptr);
        FamilyNumbersFixture::tearDown();
    }

    static QString p3708Imei() { return watchOf("p3708").value("imei").toString(); }

private:
    static QString shippedKey()
    {
        return DevServerDeployment::readBase(QZ_SOURCE_DIR "/resources/deployment.json").value(QStringLiteral("httpVerifyKey")).toString();
    }
};
