#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariantMap>

// The two shapes of a watch's record: the server's wire record (its "id", "name", "dob" ...) and
// the saved device record (its "wearID", "wearName", "birthDay" ...), each way.
class QZ_WearerRecord {
public:
    using KeyPairs = QList<QPair<QString, QString>>;

    // The saved device record of a wire wearer record; empty when it has no imei or no wearer id.
    static QVariantMap changeWearInfoNetDicToSaveDic(const QVariantMap &wearer);

    // Saved keys of the add-and-edit form, each with the wire name the server reads.
    static const KeyPairs &formKeys();
    // A JSON object of the form's wire keys over `extra`, with the optional keys that hold text;
    // empty (and logged under `operation`) when a required key is missing.
    static QString formJson(const QVariantMap &saved, const KeyPairs &required, const QVariantMap &extra,
                            const char *operation);
};
