/*
 * Translates a watch's record by pairs of saved key and wire key. Towards the server, formJson
 * lays the required values and then the optional texts over the caller's extra ones; in the other
 * direction, changeWearInfoNetDicToSaveDic renames the keys and replaces nulls with defaults. Both
 * report failure by an empty result, never by a partial one.
 */
#include "QZ_WearerRecord.h"

#include "QZ_SocketCommandSupport.h"
#include "QZ_SocketKeys.h"
#include "QZ_WearerKey.h"

#include <QDebug>

using namespace QZ_SocketKeys;

namespace {
using Key = QZ_WearerKey;

const QStringList &optionalFormKeys()
{
    static const QStringList keys{"relationshipName", "imageServer", "avatarFn"};
    return keys;
}

bool hasValue(const QVariantMap &record, const QString &key)
{
    // A key that is present but null counts as having no value.
    return record.contains(key) && !Key::isNull(record.value(key));
}

QString nullAsEmpty(const QVariant &value)
{
    return Key::isNull(value) ? QString() : value.toString();
}
} // namespace

const QZ_WearerRecord::KeyPairs &QZ_WearerRecord::formKeys()
{
    // The saved key comes first and the wire key second, the order formJson unpacks them in: a
    // saved "birthDay" goes out as "dob".
    static const KeyPairs keys{
        {"relationShipPic", "relationshipPic"}, {"mobile", "mobile"},         {"birthDay", "dob"},
        {"weight", "weight"},                   {"markPicID", "markPicId"},   {"imei", "imei"},
        {"height", "height"},                   {"relationShip", "relationship"}, {"userMobile", "userMobile"},
        {"gender", "gender"},                   {"wearName", "name"}};
    return keys;
}

QString QZ_WearerRecord::formJson(const QVariantMap &saved, const KeyPairs &required, const QVariantMap &extra,
                                  const char *operation)
{
    QVariantMap json = extra;
    for (const auto &[savedKey, wireKey] : required) {
        // Only presence is tested, so a required key saved with an empty value passes and is sent
        // as it is.
        if (!saved.contains(savedKey)) {
            qWarning().noquote() << "NSException:::::" << operation << ":::::missing" << savedKey;
            return QString();
        }
        json.insert(wireKey, saved.value(savedKey));
    }
    // These keys have the same name on both sides, and one without text is left out without
    // failing the form.
    for (const QString &key : optionalFormKeys())
        if (Key::isNonEmptyText(saved.value(key)))
            json.insert(key, saved.value(key));
    return QZ_SocketCommandSupport::encodeJson(json);
}

QVariantMap QZ_WearerRecord::changeWearInfoNetDicToSaveDic(const QVariantMap &wearer)
{
    QVariantMap saved;
    const QString wearId = Key::keyOf(wearer.value(kId));
    if (!wearId.isEmpty())
        saved.insert(kWearID, wearId);
    const QString imei = Key::keyOf(wearer.value(kImei));
    if (!imei.isEmpty())
        saved.insert(kImei, imei);

    saved.insert(QStringLiteral("wearName"), nullAsEmpty(wearer.value(QStringLiteral("name"))));
    // These three are always written, with 0 standing in for a missing or null value.
    for (const char *key : {"gender", "height", "weight"})
        saved.insert(QLatin1String(key), hasValue(wearer, QLatin1String(key)) ? wearer.value(QLatin1String(key)) : 0);
    const QVariant dob = wearer.value(QStringLiteral("dob"));
    // Six zeros are appended to the date as text, so 20150601 is saved as 20150601000000; without
    // a date, fourteen zeros keep that length.
    saved.insert(QStringLiteral("birthDay"), hasValue(wearer, QStringLiteral("dob"))
                                                 ? Key::keyOf(dob) + QStringLiteral("000000")
                                                 : QStringLiteral("00000000000000"));

    // A null becomes empty text, while a key the wire record lacks stays absent from the saved
    // one, so the two cases remain distinguishable.
    const KeyPairs emptyWhenNull{{"wearPicID", "avatarLut"},     {"avatarType", "avatarType"},
                                 {"createdTime", "createdTime"}, {"lastUpdatedTime", "lastUpdatedTime"},
                                 {"mobile", "mobile"},           {"userMobile", "userMobile"}};
    for (const auto &[savedKey, wireKey] : emptyWhenNull)
        if (wearer.contains(wireKey))
            saved.insert(savedKey, Key::isNull(wearer.value(wireKey)) ? QVariant(QString()) : wearer.value(wireKey));
    // The same rule as above, except that a null becomes the number 0.
    const KeyPairs zeroWhenNull{{"relationShip", "relationship"}, {"relationShipPic", "relationshipPic"}};
    for (const auto &[savedKey, wireKey] : zeroWhenNull)
        if (wearer.contains(wireKey))
            saved.insert(savedKey, Key::isNull(wearer.value(wireKey)) ? QVariant(0) : wearer.value(wireKey));
    if (wearer.contains(QStringLiteral("areas")))
        saved.insert(QStringLiteral("areas"), wearer.value(QStringLiteral("areas")));

    // Both ids are required: with either one missing, everything gathered so far is dropped.
    if (imei.isEmpty() || wearId.isEmpty())
        return {};
    // Copied unchanged when present, so a null here stays a null.
    for (const char *key : {"isAdmin", "avatarFn", "imageServer"})
        if (wearer.contains(QLatin1String(key)))
            saved.insert(QLatin1String(key), wearer.value(QLatin1String(key)));
    if (Key::isNonEmptyText(wearer.value(QStringLiteral("relationshipName"))))
        saved.insert(QStringLiteral("relationshipName"), wearer.value(QStringLiteral("relationshipName")));
    return saved;
}
