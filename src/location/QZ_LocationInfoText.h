#pragma once

#include <QString>
#include <QVariant>

// What the live location info bar writes for a record: the icon of how the watch was located and
// the time of the fix in the separated form.
class QZ_LocationInfoText {
public:
    // yyMMddHHmmss (century 20) and yyyyMMddHHmmss as yyyy-MM-dd HH:mm:ss; a separated time stays
    // as it is, and so does a text too short to hold the separators.
    static QString formatTime(const QString &time);
    // By locType 0-3 (GPS, base station, WiFi, corrected WiFi), the base station for anything
    // else; a cached wt of 1 marks the position as corrected whatever its type.
    static QString locTypeImage(const QVariant &locType, const QVariant &cachedWt);
    // The first line: the wearer's name, then two spaces and the time when one is known.
    static QString titleLine(const QVariantMap &record);
};
