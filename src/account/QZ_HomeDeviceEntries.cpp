/*
 * Builds the home tab's entries and works out the icons, name and function ids that go with one of
 * them. refreshDataFromLib() wraps each record in a map of type and value, and the other methods
 * read that pair back through type(), value() and imei(). No list is kept here, so a caller holds
 * the entries and calls again to see changes. Watches come first, then second-family devices, then
 * the story toy.
 */
#include "QZ_HomeDeviceEntries.h"

#include "QZ_SocketKeys.h"
#include "QZ_WatchCapabilities.h"
#include "QZLib.h"
#include "QZ_Localizable.h"
#include "QZ_SecondFamilyAccess.h"
#include "QZ_SystemConfig.h"

const QString QZ_HomeDeviceEntries::kAddWatchImei = QStringLiteral("addwatch");
const QString QZ_HomeDeviceEntries::kSecondFamilyImei = QStringLiteral("qz_RX27");
const QString QZ_HomeDeviceEntries::kStoryToyImei = QStringLiteral("qz_vedeveve");

namespace {
QVariantMap entryOf(QZ_HomeDeviceEntries::Type type, const QVariantMap &value)
{
    // Stored as a plain int because type() reads it back with toInt(). An entry without a type
    // would read as 0, which is Watch.
    return {{QStringLiteral("type"), int(type)}, {QStringLiteral("value"), value}};
}

QVariantMap placeholder(const QString &name, const QString &imei)
{
    return {{QStringLiteral("wearName"), name}, {QZ_SocketKeys::kImei, imei}};
}

QPair<QString, QString> icons(const QString &normal, const QString &selected)
{
    return {normal + QStringLiteral(".png"), selected + QStringLiteral(".png")};
}
} // namespace

QVariantList QZ_HomeDeviceEntries::refreshDataFromLib()
{
    QVariantList entries;
    QZLib *lib = QZLib::shareQZ();
    if (lib->hasLoginSuccess()) {
        for (const QVariant &watch : lib->getWatchList())
            entries << entryOf(Watch, watch.toMap());
    }
    // Must run before the other kinds are added: an empty list here means no login or no watches.
    // Placed lower, a second-family or toy entry would keep the add-watch entry away.
    if (entries.isEmpty())
        entries << entryOf(AddWatch, placeholder(QZ_Localizable::text("智能手表"), kAddWatchImei));
    const QZ_SystemConfig *config = QZ_SystemConfig::shareSystemConfig();
    if (!config->isOverseaType()) {
        const QVariantList devices = QZ_SecondFamilyAccess::getRX27Array();
        for (const QVariant &device : devices)
            entries << entryOf(SecondFamily, device.toMap());
        if (devices.isEmpty())
            entries << entryOf(SecondFamily, placeholder(QStringLiteral("VYX"), kSecondFamilyImei));
    }
    if (config->isVedeVeveEnabled())
        entries << entryOf(StoryToy, placeholder(QZ_Localizable::text("智能故事机"), kStoryToyImei));
    return entries;
}

bool QZ_HomeDeviceEntries::isSecondFamilyPlaceholder(const QVariantMap &entry)
{
    // The type alone is not enough, since real second-family devices carry it too; the reserved
    // IMEI marks the placeholder.
    return type(entry) == SecondFamily && imei(entry) == kSecondFamilyImei;
}

QPair<QString, QString> QZ_HomeDeviceEntries::tabIcons(const QVariantMap &entry)
{
    switch (type(entry)) {
    case Watch: {
        const QZ_SystemConfig *config = QZ_SystemConfig::shareSystemConfig();
        const QVariantMap watch = value(entry);
        // The help document type decides first. Only watches of type kHelpDocUse get as far as the
        // product test, which picks the p3708 pictures over the watch4 ones.
        const int helpDoc = config->checkWatchHelpDocType(watch);
        if (helpDoc == QZ_WatchCapabilities::kHelpDocP3704C)
            return icons(QStringLiteral("qzmain_p3704c_n"), QStringLiteral("qzmain_p3704c_p"));
        if (helpDoc != QZ_WatchCapabilities::kHelpDocUse)
            return icons(QStringLiteral("qzmain_watch3_n"), QStringLiteral("qzmain_watch3_p"));
        if (QZ_WatchCapabilities::watchIsProductIdAndLargerThanVerNumWithWatchInfo(QStringLiteral("p3708"), 0, watch))
            return icons(QStringLiteral("qzmain_p3708_n"), QStringLiteral("qzmain_p3708_p"));
        return icons(QStringLiteral("qzmain_watch4_n"), QStringLiteral("qzmain_watch4_p"));
    }
    case StoryToy:
        return icons(QStringLiteral("qzmain_mm_off"), QStringLiteral("qzmain_mm_on"));
    case SecondFamily:
        return icons(QStringLiteral("qzmain_rx27_n"), QStringLiteral("qzmain_rx27_p"));
    default:
        // Reached by AddWatch; it shares the selected picture with watch4 and differs only in the
        // normal one.
        return icons(QStringLiteral("qzmain_watch4_g"), QStringLiteral("qzmain_watch4_p"));
    }
}

QString QZ_HomeDeviceEntries::displayName(const QVariantMap &entry)
{
    // Placeholders are built with a wearName, so the fallbacks below serve records that lack one.
    // A watch without a name yields an empty string.
    const QString name = value(entry).value(QStringLiteral("wearName")).toString();
    if (!name.isEmpty())
        return name;
    switch (type(entry)) {
    case StoryToy:
        return QZ_Localizable::text("苗苗");
    case SecondFamily:
        return QZ_Localizable::text("小飞飞");
    default:
        return {};
    }
}

QList<int> QZ_HomeDeviceEntries::functionIds(const QVariantMap &entry)
{
    const QZ_SystemConfig *config = QZ_SystemConfig::shareSystemConfig();
    switch (type(entry)) {
    case Watch: {
        const QString watchImei = imei(entry);
        // Without an IMEI the library is not asked. That case and an empty answer both end in the
        // configured default ids.
        const QList<int> ids = watchImei.isEmpty() ? QList<int>() : QZLib::shareQZ()->getOneDeviceFunctionIds(watchImei);
        return ids.isEmpty() ? config->getDefaultShortcutFunctionIds() : ids;
    }
    case AddWatch:
        return config->getDefaultShortcutFunctionIds();
    default:
        return {};
    }
}
