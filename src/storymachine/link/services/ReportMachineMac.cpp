/*
 * Carries one MAC report from the first check to the stored result. reportMac filters the address
 * and creates an object on the heap; btSendMac wraps the address in JSON, btSend packs it and
 * starts the request, and requestEnded either retries or finishes. The gSending flag is shared by
 * the whole process, goes up before the request starts and comes down at the end or in the
 * destructor. The object deletes itself, so callers keep no pointer to it.
 */
#include "ReportMachineMac.h"

#include "BTBaseService.h"
#include "BTUserDefaults.h"
#include "BTUtilityClass.h"
#include "KPScreen.h"
#include "QZ_Clock.h"
#include "StoryRecords.h"
#include "UniPacket.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
// A plain bool without a lock, so reports must be started and answered on one thread.
bool gSending = false;
} // namespace

bool ReportMachineMac::isSending()
{
    return gSending;
}

void ReportMachineMac::setSendingFlg(bool sending)
{
    gSending = sending;
}

void ReportMachineMac::reportMac(const QString &mac)
{
    if (!BTUtilityClass::isNSStringValueable(mac))
        return;
    const QString stored = BTUserDefaults::stringForKey(kStoredMacKey);
    if (BTUtilityClass::isNSStringValueable(stored) && stored == mac)
        return;
    // An address that comes during another report is dropped and not queued; it goes out when
    // reportMac is next called with it.
    if (isSending())
        return;
    btRequest()->btSendMac(mac);
}

ReportMachineMac *ReportMachineMac::btRequest()
{
    return new ReportMachineMac(QCoreApplication::instance());
}

ReportMachineMac::ReportMachineMac(QObject *parent) : QObject(parent) {}

ReportMachineMac::~ReportMachineMac()
{
    // A report that ends without its answer is no longer in flight.
    if (mRequest && mRequest->isRunning())
        setSendingFlg(false);
}

void ReportMachineMac::btSendMac(const QString &mac)
{
    // This method is public, so it checks again. No request will end in this case, and the object
    // has to schedule its own deletion here.
    if (!BTUtilityClass::isNSStringValueable(mac)) {
        setSendingFlg(false);
        deleteLater();
        return;
    }
    mMac = mac;
    const QByteArray json = QJsonDocument(QJsonObject{{QStringLiteral("mac"), mac}}).toJson(QJsonDocument::Compact);
    setSendingFlg(true);
    btSend(QString::fromUtf8(json));
}

void ReportMachineMac::btSend(const QString &json)
{
    SOS report;
    report.sComm.uDevice = BTUtilityClass::getVedeVeveLibDeviceID();
    report.sComm.uLC = quint32(KPScreen::getLC());
    SOSItem item;
    item.uEventID = kMacEventId;
    // Whole seconds: 1,700,000,000,123 ms becomes 1,700,000,000, which fits in 32 bits.
    item.uStamp = quint32(QZ_Clock::currentMSecsSinceEpoch() / 1000);
    item.sValue = json;
    report.vData = QList<SOSItem>{item};
    UniPacket packet = UniPacket::packet();
    packet.putObjectAttrValue(QStringLiteral("req"), report);
    packet.setIVersion(2);
    packet.setSServantName(QStringLiteral("stat"));
    packet.setSFuncName(QStringLiteral("reportOperationStat"));
    const JceResult<QByteArray> body = packet.toData();

    mRequest = std::make_unique<KPVelaHTTPRequest>(
        BTBaseService::storySettings(BTBaseService::makeURL(), body.ok() ? *body : QByteArray()));
    // Connected before start(), so that a request which ends early is still noticed.
    connect(mRequest.get(), &QZ_HttpJob::finished, this, &ReportMachineMac::requestEnded);
    mRequest->start();
}

void ReportMachineMac::requestEnded(QZ_HttpJob *job)
{
    if (job != mRequest.get())
        return;
    if (job->status().code == QZ_HttpJob::StatusCode::Timeout) {
        if (std::unique_ptr<KPVelaHTTPRequest> retry = mRequest->retryAfterTimeout()) {
            // The old request is still emitting its signal, so it is handed to the event loop for
            // deletion and not destroyed on the spot.
            mRequest.release()->deleteLater();
            mRequest = std::move(retry);
            connect(mRequest.get(), &QZ_HttpJob::finished, this, &ReportMachineMac::requestEnded);
            mRequest->start();
            return;
        }
    }
    // Cleared before the answer is judged, so a failed report does not block the next one.
    setSendingFlg(false);
    // Deletion waits for the event loop, so mRequest and mMac can still be used below.
    deleteLater();
    if (!job->status().good() || job->httpStatus() != 200)
        return;
    const std::optional<QByteArray> data = mRequest->responseData();
    if (!data)
        return;
    // Stored only once the server has plainly accepted it.
    const JceResult<UniPacket> packet = JceObject::fromData<UniPacket>(*data);
    if (packet.ok() && packet->attributes().intValueWithNameInAttributes(QString()) == 0)
        BTUserDefaults::setString(mMac, kStoredMacKey);
}
