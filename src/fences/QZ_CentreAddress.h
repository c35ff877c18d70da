#pragma once

#include <QGeoCoordinate>
#include <QObject>
#include <QPointer>
#include <QString>

class QZ_MapView;

// The address of the point under a map's centre pin. Each time the map comes to rest the centre
// is reverse-geocoded; a move drops the address at once, and an answer counts only while the map
// still rests where it was asked, so the address shown always belongs to the centre.
class QZ_CentreAddress : public QObject {
    Q_OBJECT
public:
    static constexpr int kRadiusMetres = 1000;

    QZ_CentreAddress(QZ_MapView *map, QObject *parent);

    // Empty while the centre's address is unknown.
    QString address() const { return mAddress; }
    // An address known for a coordinate (a place search's answer): it holds once the map centres
    // there, until the geocoder's own answer for that centre arrives.
    void setAddressFor(const QGeoCoordinate &coordinate, const QString &address);

signals:
    void addressChanged(const QString &address);

private:
    void centreMoved();
    void centreRested();
    void take(const QString &address);
    bool isAtCentre(const QGeoCoordinate &coordinate) const;

    QZ_MapView *mMap;
    QString mAddress;
    QGeoCoordinate mAddressOf;
    QGeoCoordinate mAsked;
    QPointer<QObject> mLookup; // the answer in flight carries it; a move makes it stale
};
