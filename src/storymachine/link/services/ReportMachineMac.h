#pragma once

#include "KPVelaHTTPRequest.h"

#include <QObject>
#include <QString>

#include <memory>

// Reports a newly seen toy MAC to the partner's statistics servant, once per address: the
// address is remembered only after the server accepted it (HTTP 200, a packet with code 0), and
// only one report runs at a time.
class ReportMachineMac : public QObject {
    Q_OBJECT
public:
    static inline const QString kStoredMacKey = QStringLiteral("key_miao_mac_address");
    static constexpr quint32 kMacEventId = 5;

    // Reports the MAC when it is new and no report is in flight.
    static void reportMac(const QString &mac);
    static bool isSending();
    static void setSendingFlg(bool sending);
    // A new report for the story server, owned by the application until it ends.
    static ReportMachineMac *btRequest();

    ~ReportMachineMac() override;

    void btSendMac(const QString &mac);
    void btSend(const QString &json);
    QString mMacStr() const { return mMac; }
    void setMMacStr(const QString &mac) { mMac = mac; }

private:
    explicit ReportMachineMac(QObject *parent);
    void requestEnded(QZ_HttpJob *job);

    QString mMac;
    std::unique_ptr<KPVelaHTTPRequest> mRequest;
};
