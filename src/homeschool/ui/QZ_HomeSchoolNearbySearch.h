#pragma once

#include <QGeoCoordinate>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

// A place near the home or school: its name and where it lies.
struct QZ_HomeSchoolNearbyPlace {
    QString name;
    QGeoCoordinate location;
};

// The places of one kind around a point, for the school and home place pages, through the
// geocoding service: a new search drops the one still running, so a late answer changes nothing;
// places without a location are left out; a failed search keeps the list and an empty answer
// empties it. The log says that a search failed, never where it looked.
class QZ_HomeSchoolNearbySearch : public QObject {
    Q_OBJECT
public:
    static constexpr int kRadiusMetres = 1000;
    // The radius the around search of the AMap service takes when it is given none.
    static constexpr int kAroundDefaultRadiusMetres = 3000;

    QZ_HomeSchoolNearbySearch(const QString &kind, QObject *parent = nullptr);

    // Searches around the point; false, and the list as it was, when no geocoder is installed or
    // the point is none.
    bool searchAround(const QGeoCoordinate &point, int radiusMetres);
    const QList<QZ_HomeSchoolNearbyPlace> &places() const { return mPlaces; }
    bool isSearching() const { return !mRunning.isNull(); }

signals:
    void placesChanged();

private:
    QString mKind;
    QPointer<QObject> mRunning; // the context of the search under way
    QList<QZ_HomeSchoolNearbyPlace> mPlaces;
};
