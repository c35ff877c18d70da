#pragma once

#include "QZ_SocketKeys.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

// The home tab's device entries, {"type", "value"}: the listed watches (or the add-watch
// placeholder), the second-family devices (or their "VYX" placeholder) outside the oversea
// editions, and the story toy when its module is on; and what the tab strip, the name label and
// the function pages show for each.
class QZ_HomeDeviceEntries {
public:
    enum Type { Watch = 0, StoryToy = 2, SecondFamily = 3, AddWatch = 4 };
    static const QString kAddWatchImei;     // "addwatch"
    static const QString kSecondFamilyImei; // "qz_RX27", the placeholder's
    static const QString kStoryToyImei;     // "qz_vedeveve"

    static QVariantList refreshDataFromLib();

    static int type(const QVariantMap &entry) { return entry.value(QStringLiteral("type")).toInt(); }
    static QVariantMap value(const QVariantMap &entry) { return entry.value(QStringLiteral("value")).toMap(); }
    static QString imei(const QVariantMap &entry) { return value(entry).value(QZ_SocketKeys::kImei).toString(); }
    static bool isSecondFamilyPlaceholder(const QVariantMap &entry);

    // Normal and selected tab pictures.
    static QPair<QString, QString> tabIcons(const QVariantMap &entry);
    // The nickname, else "苗苗" for the toy and "小飞飞" for a second-family device.
    static QString displayName(const QVariantMap &entry);
    // The ids of a watch's (or the placeholder's) grid; empty for the other pages.
    static QList<int> functionIds(const QVariantMap &entry);
};
