/*
 * Judges one new or edited entry against the rest of its list and builds the record to hand back.
 * The head lookup and the duplicate check both skip the edited position, so an entry never clashes
 * with itself; an index outside the list skips nothing, which is the case of a new entry.
 */
#include "QZ_ExtendedEntryCheck.h"

#include "QZ_ExtendedFamilyList.h"
#include "QZ_Localizable.h"

namespace {
bool equalsText(const QVariant &value, const QString &text)
{
    return value.typeId() == QMetaType::QString && value.toString() == text;
}
} // namespace

QSet<int> QZ_ExtendedEntryCheck::fixedHeadsTaken() const
{
    QSet<int> taken;
    for (int i = 0; i < mList.size(); ++i) {
        if (i == mUpdateIndex)
            continue;
        const std::optional<qint64> head = QZ_ExtendedFamilyList::numberOf(mList.at(i).toMap().value(QStringLiteral("picId")));
        // A custom head such as 7, or a picId that is no number, takes nothing.
        if (head && *head >= 0 && *head < kFixedHeads)
            taken.insert(int(*head));
    }
    return taken;
}

QString QZ_ExtendedEntryCheck::refusal(const QString &name, const QString &mobile) const
{
    if (mobile.size() < 2)
        return QZ_Localizable::text("请输入正确的电话号码.");
    if (name.isEmpty())
        return QZ_Localizable::text("请输入昵称");
    // Both values are filled by now, so empty fields of other entries cannot match.
    for (int i = 0; i < mList.size(); ++i) {
        if (i == mUpdateIndex)
            continue;
        const QVariantMap other = mList.at(i).toMap();
        if (equalsText(other.value(QStringLiteral("mobile")), mobile))
            return QZ_Localizable::text("该手机号码已经存在");
        if (equalsText(other.value(QStringLiteral("name")), name))
            return QZ_Localizable::text("该联系人名称已经存在");
    }
    return {};
}

QVariantMap QZ_ExtendedEntryCheck::result(const QString &name, const QString &mobile, int picId) const
{
    // Starting from the old record keeps its "no" and other keys; a new entry in a list of 3 gets
    // "no" 4.
    QVariantMap entry = editsEntry() ? editedEntry() : QVariantMap{{QStringLiteral("no"), int(mList.size()) + 1}};
    entry.insert(QStringLiteral("name"), name);
    entry.insert(QStringLiteral("mobile"), mobile);
    entry.insert(QStringLiteral("picId"), picId);
    return entry;
}
