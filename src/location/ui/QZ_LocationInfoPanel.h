#pragma once

#include <QObject>
#include <QVariantMap>
#include <functional>

class QGeoCoordinate;
class QWidget;
class QZ_LiveLocationRecords;
class QZ_LocationAddressLookup;
class QZ_LocationInfoBar;

// What the live location info bar shows: the record of the watch on show, or the phone's own
// ("me", located now), with how and when it was located and its address. A position without an
// address has one looked up; the answer lands on the records and, while its watch (or the phone)
// is on show, in the bar.
class QZ_LocationInfoPanel : public QObject {
    Q_OBJECT
public:
    static inline const QString kPhoneImei = QStringLiteral("iPhone");

    // The bar is made in host; selectedMode tells the mode on show.
    QZ_LocationInfoPanel(QZ_LiveLocationRecords &records, std::function<int()> selectedMode, QWidget *host);

    QZ_LocationInfoBar *mNotiBackView() const { return mInfoBar; }
    QVariantMap mCurPhoneDic() const { return mPhone; }
    QString mShowWatchImei() const { return mShowImei; }

    // The current watch's record.
    void showCurWatch();
    // The phone's record; the last position known gets its address now.
    void showPhone();
    // The record of the watch whose pin was selected ("iPhone" or none: the phone's).
    void selectDevice(const QString &deviceID);
    // The watch's record again if it is the one on show.
    void refreshShownWatch(const QString &imei);
    // The record on show again, from the records as they are now.
    void refreshShownEntry();
    void refreshNotiViewContent(const QVariantMap &record);

    void searchAddressFromLoc(const QVariantMap &loc, const QString &imei);
    // needsPhoneMode: the answer counts only while the phone is the mode on show.
    void lookUpPhoneAddress(const QGeoCoordinate &location, bool needsPhoneMode);

private:
    void applyAddress(const QString &imei, const QGeoCoordinate &asked, const QString &address);

    QZ_LiveLocationRecords &mRecords;
    std::function<int()> mSelectedMode;
    QZ_LocationInfoBar *mInfoBar;
    QZ_LocationAddressLookup *mAddresses;
    QVariantMap mPhone;
    QString mShowImei;
};
