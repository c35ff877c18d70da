/*
 * Wires the simulated services together and starts them in the order their addresses depend on.
 * The constructor registers the page, map, picture and voice routes on one web server and connects
 * handlers that draw on several services. start() then opens the ports, and the URLs that contain
 * a port are handed out only once that port is known. webBase() and roleHosts() read those ports,
 * so they are of use only after start() has succeeded.
 */
#include "DevServerHttpServices.h"

#include "DevServerCertificates.h"

#include <QDateTime>
#include <QHttpServerResponse>
#include <QJsonObject>

DevServerHttpServices::DevServerHttpServices(const QString &verifyKey) : mOperatorPictures(verifyKey)
{
    mAccount.setVerifyKey(verifyKey);
    // The newest article is always today's, so the news tab shows its red dot.
    mWeb.route(QStringLiteral("/news/api/lastArticleDate"), [] {
        // The date as one number: 5 March 2031 becomes 20310305.
        const qint64 today = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd")).toLongLong();
        return QHttpServerResponse(QJsonObject{{"ret", 0}, {"data", QJsonObject{{"lastDate", today}}}});
    });
    // The instructions page comes from the second family before mInfoPages is asked; for other
    // names the answer of mInfoPages stands.
    mNewsPages.setMorePages([this](const QString &name, bool english) -> std::optional<QByteArray> {
        if (name == QLatin1String("rx_instructions.html"))
            return DevServerSecondFamily::instructionsPage();
        return mInfoPages.newsPage(name, english);
    });
    mInfoPages.registerRoutes(mWeb);
    mInsurancePages.registerRoutes(mWeb);
    mNewsPages.registerRoutes(mWeb);
    mMapServices.registerRoutes(mWeb);
    mOperatorPictures.registerRoutes(mWeb);
    mImageUploads.registerRoutes(mWeb);
    for (const auto &[name, bytes] : DevServerSecondFamily::portraits())
        mImageUploads.addPicture(name, bytes);
    mWishVoices.registerRoutes(mWeb);
    mFirmware.setOtherWords([this](const QHttpServerRequest &request) { return mOperatorPictures.tmsAnswer(request); });
}

// Stops at the first service that does not listen and names it in mError; the later ones are then
// not started.
bool DevServerHttpServices::start(const QHostAddress &address)
{
    mAddress = address;
    const DevServerCertificates &certificates = DevServerCertificates::shared();
    // TLS has to be set up before listen(), so that the port speaks it from the first connection.
    mWeb.sslSetup(certificates.serverCertificate(), certificates.serverKey(), QSsl::TlsV1_2OrLater);
    if (!mAccount.start(address, 0)) {
        mError = QStringLiteral("the account service could not listen");
        return false;
    }
    if (!mFirmware.start(address)) {
        mError = QStringLiteral("the firmware service could not listen");
        return false;
    }
    if (!mSecondFamily.start(address)) {
        mError = QStringLiteral("the second family's service could not listen");
        return false;
    }
    if (!mStory.start(address)) {
        mError = QStringLiteral("the story service could not listen");
        return false;
    }
    if (!mStoryContent.start(address)) {
        mError = QStringLiteral("the story content host could not listen");
        return false;
    }
    // The guide's pictures and audio live on the story content host.
    const QString content = QStringLiteral("https://%1:%2").arg(address.toString()).arg(mStoryContent.port());
    // Possible only here, because the URL needs the port of the started content host.
    mStory.guides().setHosts(content, content);
    mWebPort = mWeb.listen(address, 0);
    if (mWebPort == 0) {
        mError = QStringLiteral("the web services could not listen");
        return false;
    }
    // webBase() contains mWebPort, which listen() has just filled in.
    mOperatorPictures.setBaseUrl(webBase());
    mImageUploads.setBaseUrl(webBase());
    mSecondFamily.setImageServer(mImageUploads.imageServer());
    return true;
}

QString DevServerHttpServices::webBase() const
{
    return QStringLiteral("https://%1:%2").arg(mAddress.toString()).arg(mWebPort);
}

// The values carry no scheme. N1, U1 and U2 share the web server, T1 and T2 the firmware service.
QMap<QString, QString> DevServerHttpServices::roleHosts() const
{
    const QString account = QStringLiteral("%1:%2").arg(mAddress.toString()).arg(mAccount.port());
    const QString web = QStringLiteral("%1:%2").arg(mAddress.toString()).arg(mWebPort);
    const QString tms = QStringLiteral("%1:%2").arg(mAddress.toString()).arg(mFirmware.port());
    const QString secondFamily = QStringLiteral("%1:%2").arg(mAddress.toString()).arg(mSecondFamily.port());
    const QString story = QStringLiteral("%1:%2").arg(mAddress.toString()).arg(mStory.port());
    return {{"A1", account}, {"N1", web}, {"T1", tms}, {"T2", tms}, {"U1", web}, {"U2", web}, {"S1", secondFamily},
            {"ST", story}, {"SR", QStringLiteral("%1:%2").arg(mAddress.toString()).arg(mStoryContent.port())}};
}
