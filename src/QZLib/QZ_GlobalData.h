#pragma once

#include <QString>
#include <QVariantList>
#include <QVariantMap>

// The process-wide session state and cache of server records.
class QZ_GlobalData {
public:
    static QZ_GlobalData *shareQZData();
    static void destoryData();

    bool mLoginSuccess = false;
    QString mUserNameStr;
    QString mPasswordStr;
    QString mLoginTokenStr;
    QString mLoginUidStr;
    QString mMemeberId;
    int mLoginType = 1;
    QString mDeviceTokenStr;
    QString mHttpVerifyKey;
    int mModelID = 0;

    void setMHttpVerifyKey(const QString &key) { mHttpVerifyKey = key; }

    // Device list, in server order.
    void saveNewDeviceArray(const QVariantList &devices) { mDeviceArray = devices; }
    // The first record whose "imei" equals the text; an empty record when none does.
    QVariantMap getOneDeviceInfoByImei(const QString &imei) const;

private:
    QZ_GlobalData();

    QVariantList mDeviceArray;
};
