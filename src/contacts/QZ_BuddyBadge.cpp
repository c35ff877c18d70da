#include "QZ_BuddyBadge.h"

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
    static const QColor colors[] = {QColor(151, 223, 45), QColor(0, 148, 255), QColor(252, 217, 0), QColor(233, 71, 54)};
    const qint64 number = QZ_ExtendedFamilyList::numberOf(id).value_or(0);
    return colors[((number % 10 + 10) % 10) % 4];
}
