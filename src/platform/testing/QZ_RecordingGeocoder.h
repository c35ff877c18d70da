#pragma once

#include "QZ_Geocoder.h"

#include <QPointer>

// A geocoder that answers nothing by itself: it records every call with its answer, and the test
// answers any of them, in any order, as the service would (later, on the main thread).
class QZ_RecordingGeocoder : public QZ_Geocoder {
    Q_OBJECT
public:
    struct Call {
        QString kind;   // "inputTips", "autocomplete", "geocode", "reverseGeocode", "lookUpPlace", "searchNearby"
        QString text;   // keywords, address, place id or the kind of place nearby
        QGeoCoordinate point;
        int radiusMetres = 0;
        QPointer<QObject> context;
        Suggestions suggestions;
        Place place;
    };

    void inputTips(const QString &keywords, QObject *context, Suggestions answer) override;
    void autocomplete(const QString &text, QObject *context, Suggestions answer) override;
    void geocode(const QString &address, QObject *context, Place answer) override;
    void reverseGeocode(const QGeoCoordinate &point, int radiusMetres, QObject *context, Place answer) override;
    void lookUpPlace(const QString &placeId, QObject *context, Place answer) override;
    void searchNearby(const QGeoCoordinate &point, int radiusMetres, const QString &kind, QObject *context,
                      Suggestions answer) override;

    const QList<Call> &calls() const { return mCalls; }
    void clear() { mCalls.clear(); }
    // Answers the call at the index (unless its context died).
    void answerSuggestions(int index, const QList<QZ_PlaceSuggestion> &suggestions);
    void failSuggestions(int index, const QString &error);
    void answerPlace(int index, const std::optional<QZ_PlaceDetails> &place);
    void failPlace(int index, const QString &error);

private:
    QList<Call> mCalls;
};
