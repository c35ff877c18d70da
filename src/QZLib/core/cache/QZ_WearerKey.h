#pragma once

#include <QString>
#include <QVariant>

// How watches are named in the caches. Server records carry a wearer id or an imei either as a
// JSON number or as text; maps are keyed by one text form of it.
class QZ_WearerKey {
public:
    // The decimal text of a number, the text itself for text, "" for anything else (and for a
    // number no 64-bit integer holds).
    static QString keyOf(const QVariant &id);
    // The 64-bit value of a number, or of the leading digits of a text (0 for none, other types
    // and numbers out of range).
    static qint64 int64Of(const QVariant &id);
    static bool isNumber(const QVariant &value);
    static bool isText(const QVariant &value);
    static bool isNonEmptyText(const QVariant &value);
    // A JSON null (or an absent value).
    static bool isNull(const QVariant &value);
};
