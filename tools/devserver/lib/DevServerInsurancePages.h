#pragma once

#include <QByteArray>
#include <QStringList>

class QHttpServer;

// The insurer's pages of the simulated web server: "/insurance/ad.png" (a 640 × 900 PNG picture
// of our own, 320 points wide on the phone), "/insurance/terms.html" and "/insurance/cautions.html",
// both in English for a browser that asks for English first. Every request is recorded by path.
class DevServerInsurancePages {
public:
    static constexpr int kAdWidth = 640;
    static constexpr int kAdHeight = 900;

    void registerRoutes(QHttpServer &server);
    QStringList requests() const { return mRequests; }
    static QByteArray adPicture();

private:
    QStringList mRequests;
};
