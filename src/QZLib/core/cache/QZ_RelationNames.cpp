/*
 * Builds the lists of relation names from localized texts, each longer list extending a shorter
 * one, and finds a single name by its index. The edition check swaps the first list, and through
 * it the others.
 */
#include "QZ_RelationNames.h"

#include "QZ_Localizable.h"
#include "QZ_PreferenceDictionary.h"
#include "QZ_SystemConfig.h"
#include "QZ_WearerKey.h"

namespace {
QStringList localized(std::initializer_list<const char *> names)
{
    QStringList out;
    for (const char *name : names)
        out << QZ_Localizable::text(name);
    return out;
}

QString customRelation(int number)
{
    return QZ_Localizable::text("自定义") + QString::number(number);
}

bool isEdition20004()
{
    return QZ_SystemConfig::shareSystemConfig()->getVersionType() == QZ_SystemConfig::kEditionCustomer4;
}
} // namespace

QStringList QZ_RelationNames::getFirstHeadRelationNameArr()
{
    if (isEdition20004())
        return localized({"爸爸", "妈妈", "爷爷", "奶奶", "哥哥", "姐姐", "叔叔", "阿姨", "自定义"});
    return localized({"爸爸", "妈妈", "爷爷", "奶奶", "叔叔", "阿姨", "外公", "外婆", "其他"});
}

QStringList QZ_RelationNames::getSecondHeadRealtionNameArr()
{
    // This list also has nine names, so the index arithmetic in getTrackerCustomRelationWithIndex
    // holds for both editions.
    if (isEdition20004())
        return getFirstHeadRelationNameArr();
    return localized({"爸爸", "妈妈", "爷爷", "奶奶", "外公", "外婆"})
        << customRelation(1) << customRelation(2) << customRelation(3);
}

QStringList QZ_RelationNames::get12HeadRealtionNameArr()
{
    return getSecondHeadRealtionNameArr() << customRelation(4) << customRelation(5) << customRelation(6);
}

QString QZ_RelationNames::getTrackerCustomRelationWithIndex(int index)
{
    const QStringList names = getSecondHeadRealtionNameArr();
    if (index >= 0 && index < names.size())
        return names.at(index);
    if (index < 0)
        return QZ_Localizable::text("自定义");
    // The nine listed names end at index 8, so index 9 gives number 4, the same name
    // get12HeadRealtionNameArr has at that place.
    return customRelation(index - 5);
}

void QZ_RelationNames::deleteTrackerCustomRelation(const QVariant &wearId)
{
    // The entry is keyed by the wearer id written as a decimal number.
    QZ_PreferenceDictionary(QStringLiteral("qz_customrs")).remove(QString::number(QZ_WearerKey::int64Of(wearId)));
}
