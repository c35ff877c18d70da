/*
 * Answers the geocoder calls by running one QZ_NominatimQuery for each and turning its places into
 * suggestions or place details. The public methods choose the query and the conversion; run() owns
 * the query, ties it to the caller's context object and deletes it after the answer. Answers come
 * through the callback, with the query's success flag and message.
 */
#include "QZ_NominatimGeocoder.h"

#include "QZ_NominatimQuery.h"
#include "QZ_PostalAddress.h"

#include <QPointer>

namespace {
// "广东省深圳市南山区": province, city and district, as a tip's district reads.
QString districtOf(const QVariantMap &address)
{
    // Parts missing from the address read as empty strings and simply drop out. Of the three
    // district keys the first with a value wins, so "suburb" counts only when the other two are
    // empty.
    QString district = address.value(QStringLiteral("state")).toString() + address.value(QStringLiteral("city")).toString();
    for (const char *key : {"city_district", "district", "suburb"}) {
        const QString part = address.value(QLatin1String(key)).toString();
        if (!part.isEmpty())
            return district + part;
    }
    return district;
}

QString nameOf(const QZ_NominatimQuery::Place &place)
{
    // A place without a name takes the first part of its display name: "12, High Street, Town"
    // gives "12".
    return place.name.isEmpty() ? place.displayName.section(QLatin1Char(','), 0, 0).trimmed() : place.name;
}
} // namespace

// Takes over the query, which must not have been started yet. done runs at most once, and only
// while context is alive; a null context gets no answer.
void QZ_NominatimGeocoder::run(QZ_NominatimQuery *query, QObject *context, std::function<void(QZ_NominatimQuery *)> done)
{
    // As a child of the geocoder, a query still running is destroyed with it, and its callback is
    // then not called.
    query->setParent(this);
    connect(query, &QZ_HttpJob::finished, this, [query, context = QPointer<QObject>(context), done = std::move(done)] {
        // The query is the sender of the signal being handled, so it may not be deleted on the
        // spot. The deletion waits for the event loop, which keeps the query valid for done()
        // below.
        query->deleteLater();
        if (context)
            done(query);
    });
    // A context that dies takes its query with it.
    if (context)
        connect(context, &QObject::destroyed, query, [query] {
            // The query lives on until the event loop deletes it; abandoning it first keeps
            // finished() from being emitted in between.
            query->abandon();
            query->deleteLater();
        });
    query->start();
}

void QZ_NominatimGeocoder::inputTips(const QString &keywords, QObject *context, Suggestions answer)
{
    run(QZ_NominatimQuery::search(keywords, false), context, [answer = std::move(answer)](QZ_NominatimQuery *query) {
        QList<QZ_PlaceSuggestion> tips;
        for (const QZ_NominatimQuery::Place &place : query->places()) {
            QZ_PlaceSuggestion tip;
            tip.name = nameOf(place);
            tip.district = districtOf(place.address);
            if (place.category != QLatin1String("boundary"))
                tip.location = place.coordinate;
            tips.append(tip);
        }
        // prepareResult() fills the places only on success, so a failed query answers with an
        // empty list and its status message.
        answer(query->status().good(), tips, query->status().message);
    });
}

void QZ_NominatimGeocoder::autocomplete(const QString &text, QObject *context, Suggestions answer)
{
    run(QZ_NominatimQuery::search(text, true), context, [answer = std::move(answer)](QZ_NominatimQuery *query) {
        QList<QZ_PlaceSuggestion> predictions;
        for (const QZ_NominatimQuery::Place &place : query->places()) {
            QZ_PlaceSuggestion prediction;
            prediction.fullText = place.displayName;
            // A prediction carries no location; its id can be given to lookUpPlace() to get one.
            // The id is empty for a place without a usable OSM type and id.
            prediction.placeId = QZ_NominatimQuery::placeIdOf(place);
            predictions.append(prediction);
        }
        answer(query->status().good(), predictions, query->status().message);
    });
}

// Shared by the calls that want a single place. A query that succeeds but finds nothing answers
// true with an empty optional, so the caller must check the place as well as the flag.
void QZ_NominatimGeocoder::answerFirst(QZ_NominatimQuery *query, QObject *context, Place answer)
{
    run(query, context, [answer = std::move(answer)](QZ_NominatimQuery *finished) {
        std::optional<QZ_PlaceDetails> place;
        if (!finished->places().isEmpty())
            place = QZ_PlaceDetails{finished->places().first().coordinate,
                                    QZ_PostalAddress::format(finished->places().first().address,
                                                             finished->places().first().displayName)};
        answer(finished->status().good(), place, finished->status().message);
    });
}

void QZ_NominatimGeocoder::geocode(const QString &address, QObject *context, Place answer)
{
    answerFirst(QZ_NominatimQuery::search(address, false), context, std::move(answer));
}

void QZ_NominatimGeocoder::reverseGeocode(const QGeoCoordinate &point, int radiusMetres, QObject *context, Place answer)
{
    answerFirst(QZ_NominatimQuery::reverse(point, radiusMetres), context, std::move(answer));
}

void QZ_NominatimGeocoder::lookUpPlace(const QString &placeId, QObject *context, Place answer)
{
    answerFirst(QZ_NominatimQuery::lookup(placeId), context, std::move(answer));
}

void QZ_NominatimGeocoder::searchNearby(const QGeoCoordinate &point, int radiusMetres, const QString &kind,
                                        QObject *context, Suggestions answer)
{
    // The point and the radius are captured by value because the callback runs after
    // searchNearby() has returned.
    run(QZ_NominatimQuery::nearby(point, radiusMetres, kind), context,
        [point, radiusMetres, answer = std::move(answer)](QZ_NominatimQuery *query) {
            QList<QZ_PlaceSuggestion> places;
            for (const QZ_NominatimQuery::Place &place : query->places()) {
                // The box reaches beyond the circle in its corners.
                if (place.coordinate.distanceTo(point) > radiusMetres)
                    continue;
                QZ_PlaceSuggestion found;
                found.name = nameOf(place);
                found.district = districtOf(place.address);
                found.location = place.coordinate;
                places.append(found);
            }
            answer(query->status().good(), places, query->status().message);
        });
}
