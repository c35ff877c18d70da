#pragma once

#include <QGeoCoordinate>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <optional>

class QZ_BlueToothUpdateLocDelegate;
class QZ_PhonePosition;

// Lets the phone's own position stand in for each watch linked in accompany mode, while the
// live-location screen listens (its delegate) and somebody sees the application: the screen hears
// of the watch at most every 30 s, the device server at most every 120 s. With AMap it also keeps
// the phone's last position and its address for the story toy's registration.
class QZ_PhonePositionRelay : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kDelegateEveryMsecs = 30000;
    static constexpr qint64 kUploadEveryMsecs = 120000;
    // The address is asked again only after a move this far, or this long after the last answer.
    static constexpr double kReaddressMetres = 50;
    static constexpr qint64 kReaddressMsecs = 10 * 60 * 1000;
    static constexpr int kGeocodeRadiusMetres = 1000;

    explicit QZ_PhonePositionRelay(QObject *parent = nullptr);
    ~QZ_PhonePositionRelay() override;

    // The delegate (not owned; nullptr ends the relay) hears at once of every watch linked now.
    void setDelegate(QZ_BlueToothUpdateLocDelegate *delegate, const QStringList &linkedImeis);
    QZ_BlueToothUpdateLocDelegate *delegate() const { return mDelegate; }
    // A linked watch's turn: the screen and the server hear of it when their time has come.
    void relay(const QString &imei);
    // At logout: the relay times go.
    void forgetTimes();
    // {lat, lon, address} of the phone's last fix (AMap only); empty before the first.
    QVariantMap savedPosition();

private:
    // The phone's fix when it counts (latitude and longitude both non-zero) and somebody sees the
    // application.
    std::optional<QGeoCoordinate> usableFix() const;
    void tell(const QString &imei, const QGeoCoordinate &fix);
    void upload(const QString &imei);
    void followPhone();
    void phoneMoved(const QGeoCoordinate &position);
    void updateWanting();

    QZ_BlueToothUpdateLocDelegate *mDelegate = nullptr;
    QHash<QString, qint64> mUpdateLocDic;
    QHash<QString, qint64> mModifyLocDic;
    QPointer<QZ_PhonePosition> mPhone;
    bool mWanting = false;
    QVariantMap mSavedLocInfo;
    QGeoCoordinate mAddressedAt;
    qint64 mAddressedMsecs = 0;
};
