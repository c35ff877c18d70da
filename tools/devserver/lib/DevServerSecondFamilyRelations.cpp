// The second family's relations and device editing: the relation list (opt 3), approving (6),
// editing (8), removing a guardian (9), handing the administrator role over (15) and removing a
// contact (27); phone contacts are added and changed with the plans.
#include "DevServerSecondFamily.h"
#include "DevServerSecondFamilyReplies.h"

#include <QBuffer>
#include <QDate>
#include <QImage>
#include <QJsonDocument>
#include <QPainter>

using namespace DevServerSecondFamilyReplies;

namespace {
// The keys below are shared by stored relations and requests, but "relationshipId" changes meaning
// in requests: the operations that pass it to relationIndex() use it as a member id, those that
// pass it to relationById() as the id of a relation.
const QString kRelationsImei = QStringLiteral("imei");
const QString kRelationsMember = QStringLiteral("memberId");
const QString kRelationId = QStringLiteral("relationshipId");
const QString kRelationsType = QStringLiteral("relationshipType");
const QString kEnable = QStringLiteral("relationshipEnable");
const QString kAdmin = QStringLiteral("isAdmin");

// A relation without a type counts as type 1, the type the guardian operations demand. The
// contains() test is needed because toInt() on a missing value would give 0.
int typeOf(const QJsonObject &relation)
{
    return relation.contains(kRelationsType) ? relation.value(kRelationsType).toInt() : 1;
}

struct Shape {
    QString key;
    QJsonValue::Type type; // Undefined: an id, a number or a text
    bool optional = false;
};

// The keys each operation's info must or may have, read by relationInfoProblem(). Keys are matched
// letter by letter, so "opratorId" has to be spelled here as deleteRelation() reads it.
const QHash<int, QList<Shape>> &relationShapes()
{
    static const QHash<int, QList<Shape>> shapes{
        {3, {{"imei", QJsonValue::String}, {"relationshipId", QJsonValue::String}}},
        {6,
         {{"imei", QJsonValue::String},
          {"relationshipId", QJsonValue::Undefined},
          {"adminId", QJsonValue::Undefined},
          {"relationshipEnable", QJsonValue::String}}},
        {8,
         {{"relationshipId", QJsonValue::String},
          {"type", QJsonValue::Double},
          {"imei", QJsonValue::String},
          {"relationshipName", QJsonValue::String},
          {"nickName", QJsonValue::String},
          {"sex", QJsonValue::String},
          {"birthday", QJsonValue::String, true},
          {"relationshipPicture", QJsonValue::String},
          {"mobile", QJsonValue::String, true},
          {"relationshipMobile", QJsonValue::String, true}}},
        {9, {{"imei", QJsonValue::String}, {"relationshipId", QJsonValue::Undefined}, {"opratorId", QJsonValue::Undefined}}},
        {15, {{"imei", QJsonValue::String}, {"targetId", QJsonValue::Undefined}, {"memberId", QJsonValue::Undefined}}},
        {27, {{"imei", QJsonValue::String}, {"relationshipId", QJsonValue::String}, {"id", QJsonValue::Undefined}}},
    };
    return shapes;
}

// Paints simple ellipses from back to front (hair, face, shirt, eyes), each covering part of what
// lies below it, and returns the picture as PNG bytes. The order of the drawing calls matters:
// hair painted after the face would hide it.
QByteArray drawnPortrait(const QColor &backdrop, const QColor &hair, const QColor &shirt, bool longHair)
{
    QImage image(160, 160, QImage::Format_RGB32);
    image.fill(backdrop);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(hair);
    // Long hair reaches down to 18 + 96 = 114, below the face, which ends at 40 + 66 = 106. Short
    // hair stops at 88 and so leaves the lower face free at the sides.
    painter.drawEllipse(QRect(40, 18, 80, longHair ? 96 : 70));
    painter.setBrush(QColor(252, 222, 196));
    painter.drawEllipse(QRect(50, 40, 60, 66));
    painter.setBrush(shirt);
    // This ellipse runs from 112 to 202 in an image 160 high, so only its upper part shows, as
    // shoulders.
    painter.drawEllipse(QRect(22, 112, 116, 90));
    painter.setBrush(QColor(70, 50, 40));
    painter.drawEllipse(QRect(64, 66, 7, 7));
    painter.drawEllipse(QRect(89, 66, 7, 7));
    // The painter is ended before the image is saved, so that all drawing is finished when save()
    // reads the pixels.
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // The format is named because a buffer has no file name from which save() could work it out.
    image.save(&buffer, "PNG");
    return png;
}
} // namespace

// The pictures are drawn again at each call; the flag at the end of each entry chooses the long
// hair.
QList<QPair<QString, QByteArray>> DevServerSecondFamily::portraits()
{
    return {{"rx27-portrait-dad.png", drawnPortrait(QColor(207, 230, 250), QColor(60, 45, 35), QColor(47, 124, 192), false)},
            {"rx27-portrait-mum.png", drawnPortrait(QColor(253, 226, 226), QColor(90, 50, 30), QColor(233, 71, 54), true)},
            {"rx27-portrait-grandma.png",
             drawnPortrait(QColor(232, 245, 214), QColor(200, 200, 200), QColor(151, 190, 45), true)}};
}

// Checks the form of a request: required keys present, types right, no key outside the shape. It
// returns the first problem found, or an empty text, which is also the result for an operation
// that is not in the table.
QString DevServerSecondFamily::relationInfoProblem(int opt, const QJsonObject &info)
{
    if (!relationShapes().contains(opt))
        return {};
    QStringList expected;
    for (const Shape &shape : relationShapes().value(opt)) {
        expected << shape.key;
        if (!info.contains(shape.key)) {
            if (shape.optional)
                continue;
            return QStringLiteral("info lacks \"%1\"").arg(shape.key);
        }
        // An optional key may be left out but must have its type when it is there: for operation
        // 8, a "birthday" of null is present and not a string, so it is refused.
        if (!hasType(info.value(shape.key), shape.type))
            return QStringLiteral("info \"%1\" has the wrong JSON type").arg(shape.key);
    }
    // The second pass catches keys that the shape does not list, such as a misspelled optional
    // key, which the first pass would have taken for a missing one.
    for (const QString &key : info.keys()) {
        if (!expected.contains(key))
            return QStringLiteral("info has the unknown key \"%1\"").arg(key);
    }
    return {};
}

QByteArray DevServerSecondFamily::answerRelations(int opt, const QJsonObject &info)
{
    // Tested once for all the operations below. editInfo() depends on it, since it reaches into
    // mDevices without a test of its own.
    if (!mDevices.contains(info.value(kRelationsImei).toString()))
        return failure(2, QStringLiteral("设备不存在"));
    switch (opt) {
    case 3:
        return queryRelations(info);
    case 6:
        return approveBinding(info);
    case 8:
        return editInfo(info);
    case 9:
        return deleteRelation(info);
    case 15:
        return transferAdminRole(info);
    case 27:
        return deleteContact(info);
    default:
        return failure(kErrorBadRequest, QStringLiteral("operation %1 is not served").arg(opt));
    }
}

// Looks up a relation by its own id, not by member, and returns its index in mRelations or -1. The
// stored id must be text, as toString() gives an empty text for a number, so callers convert ids
// from requests with idText() first. The index holds only until the list is changed.
int DevServerSecondFamily::relationById(const QString &imei, const QString &relationshipId) const
{
    for (int i = 0; i < mRelations.size(); ++i) {
        if (mRelations.at(i).value(kRelationsImei).toString() == imei && mRelations.at(i).value(kRelationId).toString() == relationshipId)
            return i;
    }
    return -1;
}

void DevServerSecondFamily::addWorldRelation(QJsonObject record)
{
    // A contact may bring its own id (its badge colour follows it); the others are numbered.
    const bool ownId = !record.contains(kRelationsMember) && record.contains(QStringLiteral("id"));
    // take() moves the id out of "id", so the record holds it only as text under "relationshipId".
    // An own id of 7 is stored as "7", and relationsOf() sends it out as the number 7.
    record.insert(kRelationId, ownId ? idText(record.take(QStringLiteral("id"))) : QString::number(mNextRelationId++));
    mRelations.append(record);
}

// Replaces the relations of one device and leaves those of the others alone. An empty array leaves
// the device without relations. Indexes into mRelations obtained before the call are no longer
// valid afterwards.
void DevServerSecondFamily::setRelationsOf(const QString &imei, const QJsonArray &relations)
{
    mRelations.removeIf([&imei](const QJsonObject &relation) { return relation.value(kRelationsImei).toString() == imei; });
    for (const QJsonValue &relation : relations) {
        QJsonObject record = relation.toObject();
        // The device is set here whatever the record says, so an added relation cannot end up
        // under another watch.
        record.insert(kRelationsImei, imei);
        addWorldRelation(record);
    }
}

// Builds the list as the phone receives it. The entries are new objects with chosen fields, so the
// stored member id is not sent.
QJsonArray DevServerSecondFamily::relationsOf(const QString &imei) const
{
    QJsonArray list;
    for (const QJsonObject &relation : mRelations) {
        if (relation.value(kRelationsImei).toString() != imei)
            continue;
        QJsonObject entry{{kRelationId, relation.value(kRelationId)},
                          {kRelationsType, typeOf(relation)},
                          {"relationshipName", relation.value("relationshipName")},
                          {"relationshipMobile", relation.value("relationshipMobile")},
                          {"relationshipPicture", relation.value("relationshipPicture").toString()},
                          {"imgServer", mImageServer},
                          {kAdmin, relation.value(kAdmin).toBool()}};
        // Guardians carry their approval state, and other contacts a numeric "id". When the phone
        // sends that number back, idText() makes it a text again: "3" goes out as 3, returns as 3
        // and matches the stored "3".
        if (typeOf(relation) == 1)
            entry.insert(kEnable, relation.value(kEnable).toInt());
        else
            entry.insert(QStringLiteral("id"), relation.value(kRelationId).toString().toLongLong());
        list.append(entry);
    }
    return list;
}

QByteArray DevServerSecondFamily::queryRelations(const QJsonObject &info) const
{
    const QString imei = info.value(kRelationsImei).toString();
    // Here "relationshipId" is the caller's member id; someone who is not bound to the watch
    // cannot read its list.
    if (relationIndex(imei, info.value(kRelationId).toString()) < 0)
        return failure(7, QStringLiteral("您未绑定该设备"));
    return json({{"error", 0}, {"msg", ""}, {"list", relationsOf(imei)}});
}

QByteArray DevServerSecondFamily::approveBinding(const QJsonObject &info)
{
    const QString imei = info.value(kRelationsImei).toString();
    if (!isAdminRelation(imei, idText(info.value("adminId"))))
        return failure(5, QStringLiteral("只有管理员可以审批"));
    // This operation can only approve; another value is an error and changes nothing.
    if (info.value(kEnable).toString() != QLatin1String("1"))
        return failure(kErrorBadRequest, QStringLiteral("\"relationshipEnable\" is not \"1\""));
    // Unlike in queryRelations(), "relationshipId" is here the id of the relation to approve.
    const int index = relationById(imei, idText(info.value(kRelationId)));
    if (index < 0 || typeOf(mRelations.at(index)) != 1)
        return failure(4, QStringLiteral("该成员不存在"));
    // Only a relation whose state is 0 is waiting, and a missing state reads as 0 too. Approving
    // twice therefore ends here with error 6 and queues no second push.
    if (mRelations.at(index).value(kEnable).toInt() != 0)
        return failure(6, QStringLiteral("该成员无需审批"));
    mRelations[index].insert(kEnable, 1);
    // The push goes to the member who was approved, not to the administrator who made the request.
    mOutbox.append(pushFor(mRelations.at(index).value(kRelationsMember).toString(), QStringLiteral("RX27Approval:") + imei,
                           QStringLiteral("管理员已通过您的绑定请求")));
    return success();
}

// Checks all the fields first and writes afterwards, so a refused edit changes neither the
// relation nor the device. The caller always edits their own relation, found by member id; the
// device changes only when that relation is the administrator's.
QByteArray DevServerSecondFamily::editInfo(const QJsonObject &info)
{
    const QString imei = info.value(kRelationsImei).toString();
    const int index = relationIndex(imei, info.value(kRelationId).toString());
    if (index < 0)
        return failure(7, QStringLiteral("您未绑定该设备"));
    if (info.value("type").toDouble() != 1)
        return failure(kErrorBadRequest, QStringLiteral("\"type\" is not 1"));
    static const QStringList sexes{QStringLiteral("女"), QStringLiteral("男"), QStringLiteral("保密")};
    const QString name = info.value("relationshipName").toString();
    const QString nickName = info.value("nickName").toString();
    if (name.isEmpty() || name.size() > 20 || nickName.isEmpty() || nickName.size() > 20)
        return failure(kErrorBadRequest, QStringLiteral("a name is empty or too long"));
    if (!sexes.contains(info.value("sex").toString()))
        return failure(kErrorBadRequest, QStringLiteral("\"sex\" is not one of 女, 男, 保密"));
    // The date may be left out, but one that is sent must exist in the calendar: "2023-02-29" is
    // refused because 2023 is no leap year.
    if (info.contains("birthday") && !QDate::fromString(info.value("birthday").toString(), QStringLiteral("yyyy-MM-dd")).isValid())
        return failure(kErrorBadRequest, QStringLiteral("\"birthday\" is no date"));
    // This reference points into mRelations and stays valid because nothing below adds or removes
    // a relation.
    QJsonObject &relation = mRelations[index];
    relation.insert("relationshipName", name);
    relation.insert("relationshipPicture", info.value("relationshipPicture").toString());
    // A number that was left out keeps its stored value instead of being cleared.
    if (info.contains("relationshipMobile"))
        relation.insert("relationshipMobile", info.value("relationshipMobile"));
    // Only the administrator changes the device; the others' copies of its fields are ignored.
    if (relation.value(kAdmin).toBool()) {
        // operator[] would create an empty device for an unknown imei; the test in
        // answerRelations() rules that out.
        QJsonObject &device = mDevices[imei];
        device.insert("nickName", nickName);
        device.insert("sex", info.value("sex"));
        // These two keys are optional, so the device keeps its old value for one that is missing.
        for (const char *key : {"birthday", "mobile"}) {
            if (info.contains(QLatin1String(key)))
                device.insert(QLatin1String(key), info.value(QLatin1String(key)));
        }
    }
    return success();
}

QByteArray DevServerSecondFamily::deleteRelation(const QJsonObject &info)
{
    const QString imei = info.value(kRelationsImei).toString();
    const QString target = idText(info.value(kRelationId));
    // Both ids are turned into texts, so a target sent as 5 and an operator sent as "5" are seen
    // as the same guardian.
    const QString operatorId = idText(info.value("opratorId"));
    const int index = relationById(imei, target);
    if (index < 0 || typeOf(mRelations.at(index)) != 1)
        return failure(4, QStringLiteral("该成员不存在"));
    // A guardian leaves on their own; anyone else is removed by the administrator.
    if (target != operatorId && !isAdminRelation(imei, operatorId))
        return failure(5, QStringLiteral("只有管理员可以删除成员"));
    // takeAt() returns the record as it removes it, since the push below still needs its member
    // id.
    const QJsonObject removed = mRelations.takeAt(index);
    // Only a guardian who was removed by someone else is told; one who leaves queues no push.
    if (target != operatorId)
        mOutbox.append(pushFor(removed.value(kRelationsMember).toString(), QStringLiteral("RX27Delete:") + imei,
                               QStringLiteral("您已被解除与设备的绑定")));
    return success();
}

// Moves the administrator flag from the caller's relation to an approved guardian and queues a
// push to the new administrator. Both ids in the request are relation ids, although one comes
// under "memberId".
QByteArray DevServerSecondFamily::transferAdminRole(const QJsonObject &info)
{
    const QString imei = info.value(kRelationsImei).toString();
    const QString from = idText(info.value(kRelationsMember));
    if (!isAdminRelation(imei, from))
        return failure(5, QStringLiteral("只有管理员可以转让管理员"));
    const int to = relationById(imei, idText(info.value("targetId")));
    // The new administrator must be a guardian whose binding has been approved; one who is still
    // waiting has state 0 and is refused.
    if (to < 0 || typeOf(mRelations.at(to)) != 1 || mRelations.at(to).value(kEnable).toInt() != 1)
        return failure(4, QStringLiteral("只能转让给审核通过的成员"));
    // The lookup result is used without a test and relies on isAdminRelation() having accepted the
    // caller. The old flag is cleared before the new one is set, so an administrator who names
    // themselves ends with the flag set; in the other order the device would be left with no
    // administrator.
    mRelations[relationById(imei, from)].insert(kAdmin, false);
    mRelations[to].insert(kAdmin, true);
    mOutbox.append(pushFor(mRelations.at(to).value(kRelationsMember).toString(), QStringLiteral("RX27Auth:") + imei,
                           QStringLiteral("您已成为设备的管理员")));
    return success();
}

QByteArray DevServerSecondFamily::deleteContact(const QJsonObject &info)
{
    const QString imei = info.value(kRelationsImei).toString();
    // "relationshipId" is the member id of the caller, while "id" below names the contact to
    // remove.
    const int caller = relationIndex(imei, info.value(kRelationId).toString());
    if (caller < 0 || !mRelations.at(caller).value(kAdmin).toBool())
        return failure(5, QStringLiteral("只有管理员可以删除联系人"));
    const int index = relationById(imei, idText(info.value("id")));
    // A guardian's relation is answered as a missing contact; guardians are removed through
    // deleteRelation(), which also tells them.
    if (index < 0 || typeOf(mRelations.at(index)) == 1)
        return failure(4, QStringLiteral("联系人不存在"));
    mRelations.removeAt(index);
    return success();
}
