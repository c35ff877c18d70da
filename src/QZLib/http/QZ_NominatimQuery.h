#pragma once

#include "QZ_HttpJob.h"

#include <QGeoCoordinate>
#include <QList>
#include <QVariantMap>

// One call of the geocoding service's Nominatim JSON interface ("search", "reverse" or "lookup",
// format "jsonv2"). Its places are read from the array (or, for "reverse", the one object) the
// service answers; "reverse" finding nothing is an answer with no place. The service is asked for
// at most kMaxPlaces, and a reply is held to that many and to kMaxReplyBytes whatever it holds.
class QZ_NominatimQuery : public QZ_HttpJob {
    Q_OBJECT
public:
    static constexpr int kMaxPlaces = 10;
    static constexpr qint64 kMaxReplyBytes = 256 * 1024;

    struct Place {
        QGeoCoordinate coordinate;
        QString name;
        QString displayName;
        QString category;
        QString osmType;
        qint64 osmId = 0;
        QVariantMap address;
    };

    static QZ_NominatimQuery *search(const QString &text, bool addressesOnly, QObject *parent = nullptr);
    static QZ_NominatimQuery *reverse(const QGeoCoordinate &point, int radiusMetres, QObject *parent = nullptr);
    // The places of a kind ("school", "residential") inside the box around the circle: the kind as
    // Nominatim's bracketed special phrase, the box as a bounding viewbox. Another kind gives a
    // refused job.
    static QZ_NominatimQuery *nearby(const QGeoCoordinate &point, int radiusMetres, const QString &kind,
                                     QObject *parent = nullptr);
    // A place id is "N", "W" or "R" followed by the OSM id; any other text gives a refused job.
    static QZ_NominatimQuery *lookup(const QString &placeId, QObject *parent = nullptr);

    // The detail level of a reverse lookup whose answer should lie within the radius.
    static int zoomForRadius(int radiusMetres);
    static QString placeIdOf(const Place &place);

    const QList<Place> &places() const { return mPlaces; }

protected:
    Status prepareResult(const QByteArray &body) override;

private:
    QZ_NominatimQuery(const QString &endpoint, const QList<std::pair<QString, QString>> &query, QObject *parent);

    QList<Place> mPlaces;
};
