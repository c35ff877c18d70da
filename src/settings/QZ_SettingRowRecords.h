#pragma once

#include <QColor>
#include <QVariantMap>

// The settings hub's row records: {"id", "image", "title", "detail", "accessory", and on switch
// rows "switch", where the row asks for it "detailColor"}, worked out from the watch's cached
// settings. Texts are looked up in the strings table.
class QZ_SettingRowRecords {
public:
    static const QColor &detailGrey();      // the body text colour: also the cell's default
    static const QColor &detailLightGrey(); // a setting that is off

    // The record of the full build; rows whose detail only the refresh fills (11, 24) have none.
    static QVariantMap fullRecord(int id, const QVariantMap &device);
    // The record of the refresh: the full build's, with the silent ranges (11), the automatic
    // power record (19, only when one is held) and the accompany state (24: 0 off, 1 connecting,
    // 2 connected) filled in.
    static QVariantMap refreshedRecord(int id, const QVariantMap &device, const QVariantMap &autoPower,
                                       int accompanyState);
    // Rows 6, 7 and 10 from the watch's work-mode record.
    static QVariantMap workModeRecord(int id, const QVariantMap &device, const QVariantMap &workMode);

    // "HH:mm~HH:mm" of two four-digit times (hours then minutes); empty unless both have four.
    static QString periodText(const QString &start, const QString &end);
};
