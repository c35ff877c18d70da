#pragma once

#include <QString>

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

private:
    QZ_GlobalData();
};
