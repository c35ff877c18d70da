/*
 * Takes plurals and joining marks from the strings table; without a translation, list joins "周一"
 * and "周三" as "周一、周三" and labelled puts ":" between its parts.
 */
#include "QZ_LocalizedForms.h"

#include "QZ_Localizable.h"

#include <QCoreApplication>

QString QZ_LocalizedForms::counted(const char *chineseKey, int count)
{
    // The strings table's context: QZ_Localizable::text reads the same one.
    return QCoreApplication::translate("QZ_Localizable", chineseKey, nullptr, count);
}

QString QZ_LocalizedForms::list(const QStringList &items)
{
    return items.join(QZ_Localizable::text("、"));
}

QString QZ_LocalizedForms::labelled(const QString &label, const QString &value)
{
    return label + QZ_Localizable::text(":") + value;
}
