/*
 * Runs one geocoder search at a time and keeps the last successful result. Each search has its own
 * context object, and mRunning points to it until the answer comes or a newer call deletes it.
 * Listeners hear placesChanged and then read places().
 */
#include "QZ_HomeSchoolNearbySearch.h"

#include "QZ_Geocoder.h"
#include "QZ_HomeSchoolLog.h"

#include <QDebug>

QZ_HomeSchoolNearbySearch::QZ_HomeSchoolNearbySearch(const QString &kind, QObject *parent) : QObject(parent), mKind(kind) {}

bool QZ_HomeSchoolNearbySearch::searchAround(const QGeoCoordinate &point, int radiusMetres)
{
    // The search under way goes with its context: its answer is never heard.
    delete mRunning.data();
    QZ_Geocoder *geocoder = QZ_Geocoder::installed();
    // The old search is already dropped at this point, so a call that returns false ends it too.
    if (!geocoder || !point.isValid())
        return false;
    auto *context = new QObject(this);
    // Set before the call, so that an answer given during the call still finds it and clears it.
    mRunning = context;
    geocoder->searchNearby(point, radiusMetres, mKind, context,
                           [this, context](bool ok, const QList<QZ_PlaceSuggestion> &found, const QString &error) {
                               context->deleteLater();
                               if (mRunning == context)
                                   mRunning = nullptr;
                               if (!ok) {
                                   qCWarning(lcHomeSchool).noquote() << "nearby" << mKind << "places: the search failed:" << error;
                                   return;
                               }
                               QList<QZ_HomeSchoolNearbyPlace> places;
                               for (const QZ_PlaceSuggestion &place : found)
                                   if (place.location && place.location->isValid())
                                       places.append({place.name, *place.location});
                               // Stored before the signal because the place page reads places() in
                               // its slot.
                               mPlaces = places;
                               emit placesChanged();
                           });
    return true;
}
