// The second family's service: a device's phone contacts added and changed, and its plans.
#include "DevServerSecondFamily.h"
#include "DevServerSecondFamilyReplies.h"

#include <QJsonDocument>
#include <QRegularExpression>

using namespace DevServerSecondFamilyReplies;

namespace {
// Both kinds of request handled below, contacts and plans, name the watch under this key, so
// contactsAndPlans() can test the device once for all of them.
const QString kContactsImei = QStringLiteral("imei");
const QString kContactsMember = QStringLiteral("memberId");
const QString kId = QStringLiteral("id");
const QString kContactsType = QStringLiteral("relationshipType");
const QString kName = QStringLiteral("relationshipName");
const QString kMobile = QStringLiteral("relationshipMobile");
// addContact() gives this type to the records it creates and modifyContact() refuses records of
// another type, so both have to use the same value.
constexpr int kPhoneContact = 3;
// The limit counts QString units and holds for contact names, phone numbers and plan titles alike.
// Names and titles are measured after trimming, a phone number as it was sent.
constexpr int kMaxTextLength = 20;

// Finds a record by its "id" and returns the first match, or -1. Both sides go through idText(),
// so a stored number 4 matches a request that sends "4".
qsizetype indexOfId(const QJsonArray &records, const QJsonValue &id)
{
    for (qsizetype i = 0; i < records.size(); ++i) {
        if (idText(records.at(i).toObject().value(kId)) == idText(id))
            return i;
    }
    return -1;
}

// An empty result means that the name and number are acceptable; otherwise the result is the
// message which addContact() and modifyContact() send with error 7.
QString contactProblem(const QJsonObject &info)
{
    // An optional plus, then a digit, then digits or hyphens: "+86-10" matches, while "-10" and an
    // empty text do not. Being static, the pattern is built once.
    static const QRegularExpression phone(QStringLiteral("^\\+?[0-9][0-9-]*$"));
    const QString name = info.value(kName).toString().trimmed();
    const QString mobile = info.value(kMobile).toString();
    // The name is already trimmed here, so one made only of spaces counts as empty.
    if (name.isEmpty() || name.size() > kMaxTextLength)
        return QStringLiteral("请输入联系人名称");
    if (mobile.size() > kMaxTextLength || !phone.match(mobile).hasMatch())
        return QStringLiteral("请输入正确的手机号码");
    return {};
}

// Works like contactProblem(): savePlan() takes an empty result as valid and sends a text with
// error 7. The first check that fails decides the message.
QString planProblem(const QJsonObject &info)
{
    // Seven characters, each 0 or 1, so "1111100" passes and "11111" fails.
    static const QRegularExpression mask(QStringLiteral("^[01]{7}$"));
    // The hour needs two digits from 00 to 23 and the minute two from 00 to 59: "07:30" passes,
    // "7:30" and "24:00" fail.
    static const QRegularExpression time(QStringLiteral("^([01][0-9]|2[0-3]):[0-5][0-9]$"));
    const QString title = info.value(QStringLiteral("title")).toString().trimmed();
    if (title.isEmpty() || title.size() > kMaxTextLength)
        return QStringLiteral("请输入任务名称");
    if (!mask.match(info.value(QStringLiteral("frequency")).toString()).hasMatch())
        return QStringLiteral("重复周期不正确");
    if (!time.match(info.value(QStringLiteral("executionTime")).toString()).hasMatch())
        return QStringLiteral("执行时间不正确");
    return {};
}
} // namespace

// Lists the info keys and JSON types by operation code; Undefined marks an id that may be a number
// or a text, as hasType() reads it. contactsAndPlans() also uses the keys of this table as the
// list of operations it serves, so a new operation needs an entry here as well as a case in its
// switch.
const QHash<int, QList<QPair<QString, QJsonValue::Type>>> &DevServerSecondFamily::contactAndPlanShapes()
{
    static const QHash<int, QList<QPair<QString, QJsonValue::Type>>> shapes{
        {25,
         {{"imei", QJsonValue::String},
          {"relationshipId", QJsonValue::String},
          {"relationshipName", QJsonValue::String},
          {"relationshipMobile", QJsonValue::String}}},
        {26,
         {{"imei", QJsonValue::String},
          {"relationshipId", QJsonValue::String},
          {"relationshipName", QJsonValue::String},
          {"relationshipMobile", QJsonValue::String},
          {"id", QJsonValue::Undefined}}},
        {32, {{"imei", QJsonValue::String}}},
        {33,
         {{"imei", QJsonValue::String},
          {"creater", QJsonValue::String},
          {"title", QJsonValue::String},
          {"frequency", QJsonValue::String},
          {"executionTime", QJsonValue::String}}},
        {34,
         {{"imei", QJsonValue::String},
          {"updater", QJsonValue::String},
          {"title", QJsonValue::String},
          {"frequency", QJsonValue::String},
          {"executionTime", QJsonValue::String},
          {"id", QJsonValue::Undefined}}},
        {35, {{"imei", QJsonValue::String}, {"memberId", QJsonValue::String}, {"id", QJsonValue::Undefined}}},
    };
    return shapes;
}

QByteArray DevServerSecondFamily::contactsAndPlans(int opt, const QJsonObject &info)
{
    // Empty bytes, not a failure body, tell the caller that the operation is none of these. This
    // is tested before the device, so a foreign operation does not get the missing-device error.
    if (!contactAndPlanShapes().contains(opt))
        return {};
    const QString imei = info.value(kContactsImei).toString();
    // The handlers below do not look the device up again; they rely on this test.
    if (!mDevices.contains(imei))
        return failure(2, QStringLiteral("设备不存在"));
    switch (opt) {
    case 25:
        return addContact(info);
    case 26:
        return modifyContact(info);
    case 32:
        return json({{"error", 0}, {"msg", ""}, {"data", plansOf(imei)}});
    case 33:
    case 34:
        // Both operations share one handler, and the flag is true for 33, which adds, and false
        // for 34, which replaces.
        return savePlan(info, opt == 33);
    case 35:
        return deletePlan(info);
    // Reached only when an operation is in the shape table but has no case here.
    default:
        return {};
    }
}

bool DevServerSecondFamily::isGuardian(const QString &imei, const QString &memberId) const
{
    return relationIndex(imei, memberId) >= 0;
}

bool DevServerSecondFamily::isAdminMember(const QString &imei, const QString &memberId) const
{
    const int index = relationIndex(imei, memberId);
    // The index is tested first because at() must not be given -1. A relation without "isAdmin"
    // reads as false.
    return index >= 0 && mRelations.at(index).value(QStringLiteral("isAdmin")).toBool();
}

QByteArray DevServerSecondFamily::addContact(const QJsonObject &info)
{
    const QString imei = info.value(kContactsImei).toString();
    // In this request "relationshipId" holds the member id of the caller, not an id for the new
    // contact.
    if (!isAdminMember(imei, info.value(QStringLiteral("relationshipId")).toString()))
        return failure(5, QStringLiteral("只有管理员可以添加联系人"));
    if (const QString problem = contactProblem(info); !problem.isEmpty())
        return failure(7, problem);
    // The record gets no "memberId", and modifyContact() depends on that to tell a contact from a
    // guardian. Its id comes from the counter that addWorldRelation() uses too and is stored as
    // text because relationById() compares texts: a counter at 12 gives "12" and moves on to 13.
    mRelations.append(QJsonObject{{kContactsImei, imei},
                                  {QStringLiteral("relationshipId"), QString::number(mNextRelationId++)},
                                  {kContactsType, kPhoneContact},
                                  {kName, info.value(kName).toString().trimmed()},
                                  {kMobile, info.value(kMobile)},
                                  {QStringLiteral("relationshipPicture"), QString()}});
    return success();
}

QByteArray DevServerSecondFamily::modifyContact(const QJsonObject &info)
{
    const QString imei = info.value(kContactsImei).toString();
    if (!isGuardian(imei, info.value(QStringLiteral("relationshipId")).toString()))
        return failure(5, QStringLiteral("您未绑定该设备"));
    // Two ids are in play: "relationshipId" named the calling guardian above, and "id" names the
    // contact to change. The latter may arrive as a number, hence idText().
    const int index = relationById(imei, idText(info.value(kId)));
    // A record that has a member id belongs to a guardian and is reported as a missing contact, so
    // this operation cannot rename guardians.
    if (index < 0 || mRelations.at(index).contains(kContactsMember))
        return failure(4, QStringLiteral("联系人不存在"));
    if (mRelations.at(index).value(kContactsType).toInt() != kPhoneContact)
        return failure(6, QStringLiteral("只能修改电话联系人"));
    if (const QString problem = contactProblem(info); !problem.isEmpty())
        return failure(7, problem);
    // Writing starts only after every check has passed, so a refused request leaves the record as
    // it was. The id, type and picture are kept.
    mRelations[index].insert(kName, info.value(kName).toString().trimmed());
    mRelations[index].insert(kMobile, info.value(kMobile));
    return success();
}

// Edits a local copy of the device's plan list and stores the whole list back; adding and changing
// differ only in the member key, the index and the id.
QByteArray DevServerSecondFamily::savePlan(const QJsonObject &info, bool add)
{
    const QString imei = info.value(kContactsImei).toString();
    // The acting member comes under a different key for each operation: "creater" when adding,
    // "updater" when changing.
    if (!isGuardian(imei, info.value(add ? QStringLiteral("creater") : QStringLiteral("updater")).toString()))
        return failure(5, QStringLiteral("您未绑定该设备"));
    if (const QString problem = planProblem(info); !problem.isEmpty())
        return failure(7, problem);
    QJsonArray plans = plansOf(imei);
    // When adding, the index is the list size, which is never negative, so the not-found check
    // below can only stop a change.
    const qsizetype index = add ? plans.size() : indexOfId(plans, info.value(kId));
    if (index < 0)
        return failure(4, QStringLiteral("计划任务不存在"));
    // The counter moves only for an added plan, after the checks. A changed plan keeps the id in
    // the JSON type the request used, which indexOfId() still matches. The new object replaces the
    // old one whole, so only these four fields remain.
    const QJsonObject plan{{kId, add ? QJsonValue(mNextPlanId++) : info.value(kId)},
                           {"title", info.value(QStringLiteral("title")).toString().trimmed()},
                           {"executionTime", info.value(QStringLiteral("executionTime"))},
                           {"frequency", info.value(QStringLiteral("frequency"))}};
    if (add)
        plans.append(plan);
    else
        plans.replace(index, plan);
    // The list edited above is a local copy; without this line the change would be lost.
    mDevicePlans.insert(imei, plans);
    return success();
}

QByteArray DevServerSecondFamily::deletePlan(const QJsonObject &info)
{
    const QString imei = info.value(kContactsImei).toString();
    // Being bound to the device is enough to delete a plan; the administrator role is not asked
    // for, unlike in addContact().
    if (!isGuardian(imei, info.value(kContactsMember).toString()))
        return failure(5, QStringLiteral("您未绑定该设备"));
    QJsonArray plans = plansOf(imei);
    const qsizetype index = indexOfId(plans, info.value(kId));
    if (index < 0)
        return failure(4, QStringLiteral("计划任务不存在"));
    plans.removeAt(index);
    // Deleting the last plan stores an empty list, so the device keeps its entry in mDevicePlans.
    mDevicePlans.insert(imei, plans);
    return success();
}
