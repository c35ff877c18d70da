/*
 * Each lookup appends one entry to a list, moving the caller's handler into whichever of the two
 * handler slots fits its kind and leaving the other empty. Nothing is called back until a test
 * picks an entry by its index, which counts the lookups since the last clear. An answered entry
 * stays in the list, so later indexes don't shift.
 */
#include "QZ_RecordingGeocoder.h"

void QZ_RecordingGeocoder::inputTips(const QString &keywords, QObject *context, Suggestions answer)
{
    mCalls.append({QStringLiteral("inputTips"), keywords, {}, 0, context, std::move(answer), {}});
}

void QZ_RecordingGeocoder::autocomplete(const QString &text, QObject *context, Suggestions answer)
{
    mCalls.append({QStringLiteral("autocomplete"), text, {}, 0, context, std::move(answer), {}});
}

void QZ_RecordingGeocoder::geocode(const QString &address, QObject *context, Place answer)
{
    mCalls.append({QStringLiteral("geocode"), address, {}, 0, context, {}, std::move(answer)});
}

void QZ_RecordingGeocoder::reverseGeocode(const QGeoCoordinate &point, int radiusMetres, QObject *context, Place answer)
{
    mCalls.append({QStringLiteral("reverseGeocode"), {}, point, radiusMetres, context, {}, std::move(answer)});
}

void QZ_RecordingGeocoder::lookUpPlace(const QString &placeId, QObject *context, Place answer)
{
    mCalls.append({QStringLiteral("lookUpPlace"), placeId, {}, 0, context, {}, std::move(answer)});
}

void QZ_RecordingGeocoder::searchNearby(const QGeoCoordinate &point, int radiusMetres, const QString &kind,
                                        QObject *context, Suggestions answer)
{
    mCalls.append({QStringLiteral("searchNearby"), kind, point, radiusMetres, context, std::move(answer), {}});
}

void QZ_RecordingGeocoder::answerSuggestions(int index, const QList<QZ_PlaceSuggestion> &suggestions)
{
    // The entry is copied, so a handler that starts another lookup, and so grows the list, doesn't
    // disturb the call being answered. An index out of range yields an empty entry, which the
    // check below ignores.
    const Call call = mCalls.value(index);
    if (call.context && call.suggestions)
        call.suggestions(true, suggestions, {});
}

void QZ_RecordingGeocoder::failSuggestions(int index, const QString &error)
{
    const Call call = mCalls.value(index);
    if (call.context && call.suggestions)
        call.suggestions(false, {}, error);
}

void QZ_RecordingGeocoder::answerPlace(int index, const std::optional<QZ_PlaceDetails> &place)
{
    const Call call = mCalls.value(index);
    // An entry made by a suggestion lookup has no place handler, so answering it here does
    // nothing.
    if (call.context && call.place)
        call.place(true, place, {});
}

void QZ_RecordingGeocoder::failPlace(int index, const QString &error)
{
    const Call call = mCalls.value(index);
    if (call.context && call.place)
        call.place(false, std::nullopt, error);
}
