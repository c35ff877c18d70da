/*
 * Reads a friend's record for display and supplies a fallback name or colour where it holds
 * nothing usable.
 */
#include "QZ_BuddyBadge.h"

#include "QZ_AppColors.h"
#include "QZ_ExtendedFamilyList.h"
#include "QZ_Localizable.h"

QString QZ_BuddyBadge::nameOf(const QVariantMap &buddy)
{
    const QVariant name = buddy.value(QStringLiteral("name"));
    if (name.typeId() == QMetaType::QString && !name.toString().isEmpty())
        return name.toString();
    return QZ_Localizable::text("小伙伴");
}

QColor QZ_BuddyBadge::colorOf(const QVariant &id)
{
    const qint64 number = QZ_ExtendedFamilyList::numberOf(id).value_or(0);
    // Adding 10 brings a negative remainder back into 0..9: id -3 gives 7, then index 3.
    return QZ_AppColors::kBadgeColours[((number % 10 + 10) % 10) % 4];
}
