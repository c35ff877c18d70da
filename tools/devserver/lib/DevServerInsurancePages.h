#pragma once

#include <QByteArray>
#include <QStringList>

class QHttpServer;

// The insurer's pages of the simulated web server: "/insurance/ad.png" (a 640 × 400 PNG picture
// of our own), "/insurance/terms.html" and "/insurance/cautions.html" (which shows its query).
// Every request is recorded by path.
class DevServerInsurancePages {
public:
    static constexpr int kAdWidth = 640;
    static constexpr int kAdHeight = 400;

    void registerRoutes(QHttpServer &server);
    QStringList requests() const { return mRequests; }
    static QByteArray adPicture();

private:
    QStringList mRequests;
};
