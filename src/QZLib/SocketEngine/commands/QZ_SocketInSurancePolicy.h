#pragma once

#include <QByteArray>
#include "QZ_ReplyWord.h"
#include "QZ_SocketDecoded.h"

#include <QString>
#include <QVariantMap>

class QZ_SocketCommandTable;

// The replies of the child-insurance service: a watch's insurance status (with the holder's
// signature image, which travels as hex) and the result of an application, and the status query,
// which remembers the watch it asked about so that the reply is filed under it.
class QZ_SocketInSurancePolicy {
public:
    static constexpr int kCreatePolicyId = 8064;
    static constexpr int kCheckPolicyId = 8066;

    // The reply and push words it registers, as subscribers name them.
    static constexpr QZ_ReplyWord kCheckPolicyWord{"R_CHECK_INSURANCE_INFO"};
    static constexpr QZ_ReplyWord kCreatePolicyWord{"R_C_INSURANCE_POLICY"};

    static void registerCommands(QZ_SocketCommandTable &table);

    // Sends CHECK_INSURANCE_INFO&<stamp>&{imei, city, provice}; false when nothing could be sent.
    static bool sendCheckInsuranceInfo(const QString &imei, const QString &city, const QString &provice);
    // Sends C_INSURANCE_POLICY&<stamp>&<the application as JSON>; false when nothing could be sent.
    static bool sendCreateInsurancePolicy(const QVariantMap &application);

    // Each parser decodes then applies, and returns the userInfo it posted (empty when it posted
    // nothing). The insurance status is posted with the signature bytes as the notification's object.
    static QVariantMap parseCheckInSurancePolicy(const QString &payload);
    static QVariantMap parseCreateInSurancePolicy(const QString &payload);

    // The decoders. The status record carries the query's stamp as "echo" (the applier names the
    // watch asked about) and the policy's "signature" bytes.
    static QZ_SocketDecoded decodeCheckInSurancePolicy(const QString &payload);
    static QZ_SocketDecoded decodeCreateInSurancePolicy(const QString &payload);
    static QVariantMap applyCheckInSurancePolicy(const QVariantMap &record);

    // Two hex digits per byte; an odd last digit is ignored. Text holding anything but hex digits
    // is refused: the result is empty rather than bytes made up of zeros.
    static QByteArray stringToHexData(const QString &hex);
};
