#pragma once

#include "QZTest.h"
#include "DevServerDeployment.h"
#include "DevServerHttpServices.h"
#include "FamilyNumbersFixture.h"
#include "QZ_FixturePhotoSource.h"

#include <QHostAddress>
#include <QInputMethodEvent>
#include <QVariantAnimation>
#include "QZ_CardAnimation.h"
#include "QZ_Timing.h"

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
    // The pop-up's card popped in: its animation runs on the test's virtual time.
    static void waitForCard(QWidget *popUp)
    {
        QZ_Timing::advance(QZ_CardAnimation::kPopInMsecs);
        QWidget *card = popUp->findChild<QWidget *>("mTopView");
        QVERIFY(card);
        QTRY_VERIFY(!card->findChild<QVariantAnimation *>());
    }
    // Text as an input method commits it, one character at a time, into the focused widget.
    static void commitText(const QString &text)
    {
        for (QChar c : text) {
            QInputMethodEvent event;
            event.setCommitString(QString(c));
            QApplication::sendEvent(QApplication::focusWidget(), &event);
        }
    }

private:
    static QString shippedKey()
    {
        return DevServerDeployment::readBase(QZ_SOURCE_DIR "/resources/deployment.json").value(QStringLiteral("httpVerifyKey")).toString();
    }
};
