#include "QZ_SocketFamilyNum.h"

#include "QZ_GlobalData.h"
#include "QZ_SocketCommandSupport.h"
#include "QZ_SocketCommandTable.h"
#include "QZ_SocketKeys.h"
#include "QZ_SocketPackageSender.h"
#include "QZ_WearerKey.h"

using namespace QZ_SocketKeys;

namespace {
const QString kFns = QStringLiteral("fns");
const QString kMobile = QStringLiteral("mobile");
const QString kIndex = QStringLiteral("index");
const QString kNo = QStringLiteral("no");
const QString kZero = QStringLiteral("0");

QString slotText(const QVariant &value)
{
    return QString::number(QZ_SocketCommandSupport::integerValue(value));
}

bool failed(const QStringList &fields)
{
    return fields.size() >= 4 && fields.at(1) != QLatin1String("0");
}
} // namespace

void QZ_SocketFamilyNum::registerCommands(QZ_SocketCommandTable &table)
{
    table.registerPacker(kSetFamilyId, &packageSetFamilyPhone);
    table.registerPacker(kQueryFamilyId, &packageQueryFamilyPhone);
    table.registerParser(QStringLiteral("R_Q_FN"), &parseQueryFamilyPhone);
    table.registerParser(QStringLiteral("P_FN"), &parseQueryFamilyPhone);
    table.registerParser(QStringLiteral("R_S_FN"), &parseSetFamilyPhone);
    table.registerParser(QStringLiteral("R_Q_FN_EX"), &parseNewQueryFamilyPhone);
    table.registerParser(QStringLiteral("P_FN_EX"), &parseNewQueryFamilyPhone);
    table.registerParser(QStringLiteral("R_S_FN_EX"), &parseNewSetFamilyPhone);
    table.registerParser(QStringLiteral("R_E_WL"), &parseSetFnsSwh);
    table.registerParser(QStringLiteral("P_E_WL"), &parsePushFnsSwh);
    table.registerParser(QStringLiteral("R_MG_CTTS"), &parseQueryContactList);
    table.registerParser(QStringLiteral("R_MS_CTTS"), &parseSetContactList);
    table.registerParser(QStringLiteral("P_CTTS"), &parsePushContactList);
    table.registerParser(QStringLiteral("R_MG_ALL_CTTS"), &parseQueryCombineContactList);
}

// ---- old family numbers ----

QString QZ_SocketFamilyNum::packageQueryFamilyPhone(const QVariantMap &record)
{
    const QVariant imei = record.value(QStringLiteral("para")).toMap().value(kImei);
    return QStringLiteral("Q_FN&") + getCurrentDate() + QLatin1Char('&')
           + QZ_SocketCommandSupport::encodeJson(QVariantMap{{kImei, imei}});
}

QString QZ_SocketFamilyNum::packageSetFamilyPhone(const QVariantMap &record)
{
    const QVariantMap para = record.value(QStringLiteral("para")).toMap();
    QVariantList fns;
    for (const QVariant &item : para.value(kFns).toList()) {
        const QVariantMap entry = item.toMap();
        const QString mobile = entry.value(kMobile).toString();
        fns.append(QVariantMap{{kNo, slotText(entry.contains(kIndex) ? entry.value(kIndex) : entry.value(kNo))},
                               {kMobile, mobile}});
    }
    return QStringLiteral("S_FN&") + getCurrentDate() + QLatin1Char('&')
           + QZ_SocketCommandSupport::encodeJson(QVariantMap{{kImei, para.value(kImei)}, {kFns, fns}});
}

bool QZ_SocketFamilyNum::socketCallSetFamilyPhoneWithImeiWithNewIndex(const QVariantList &fns, const QString &imei,
                                                                      int newIndex)
{
    QVariantList entries;
    for (const QVariant &item : fns) {
        const QVariantMap entry = item.toMap();
        QVariantMap sent;
        if (entry.contains(kNo) || entry.contains(kIndex))
            sent.insert(kNo, entry.contains(kNo) ? entry.value(kNo) : entry.value(kIndex));
        if (entry.contains(kMobile))
            sent.insert(kMobile, entry.value(kMobile));
        entries.append(sent);
    }
    return QZ_SocketPackageSender::send(
        QStringLiteral("S_FN&%1_%2_%3&").arg(kInsertFamilyEcho).arg(newIndex).arg(imei)
        + QZ_SocketCommandSupport::encodeJson(QVariantMap{{kImei, imei}, {kFns, entries}}));
}

QVariantMap QZ_SocketFamilyNum::parseQueryFamilyPhone(const QString &payload)
{
    const bool push = payload.section(QLatin1Char('&'), 0, 0) == QLatin1String("P_FN");
    const QStringList fields = splitPayload(payload, push ? 2 : 4);
    if (fields.size() < 2)
        return {};
    const QString status = push ? kZero : fields.at(1);
    if (status.isEmpty())
        return {};
    QVariantMap para{{kStatus, status}};
    if (status == kZero) {
        const QString json = push ? fields.at(1) : (fields.size() >= 4 ? fields.at(3) : QString());
        const QVariantMap watch = json.isEmpty() ? QVariantMap()
                                                 : QZ_SocketCommandSupport::decodeJson(json).toList().value(0).toMap();
        QVariantList slotList;
        for (int n = 1; n <= kOldSlotCount; ++n)
            slotList.append(QVariantMap{{kMobile, QString()}, {kNo, QString::number(n)}, {kIndex, QString::number(n)}});
        for (const QVariant &item : watch.value(kFns).toList()) {
            const QVariantMap entry = item.toMap();
            QVariantMap slot;
            int number = -1;
            if (entry.contains(kNo)) {
                number = int(QZ_SocketCommandSupport::integerValue(entry.value(kNo)));
                slot.insert(kIndex, QString::number(number));
            }
            if (entry.contains(kMobile))
                slot.insert(kMobile, entry.value(kMobile));
            if (number >= 1 && number <= slotList.size())
                slotList[number - 1] = slot;
            else
                slotList.append(slot);
        }
        para.insert(kFns, slotList);
        if (watch.contains(kImei)) {
            para.insert(kImei, watch.value(kImei));
            QZ_GlobalData::shareQZData()->addOneDeviceFamilyNumWithImei(slotList, watch.value(kImei));
        }
    } else if (failed(fields)) {
        QZ_SocketCommandSupport::showReplyMessage(para, fields.at(3));
    }
    return postSocketResult(fields.at(0), para);
}

QVariantMap QZ_SocketFamilyNum::parseSetFamilyPhone(const QString &payload)
{
    const QStringList fields = splitPayload(payload, 5);
    if (fields.size() < 2 || fields.at(1).isEmpty())
        return {};
    QVariantMap para{{kStatus, fields.at(1)}};
    if (fields.at(1) == kZero) {
        if (fields.size() >= 3 && fields.at(2).contains(QLatin1Char('_')))
            parseInsertFamilyNum(payload);
        if (fields.size() >= 5 && !fields.at(4).isEmpty())
            para.insert(QStringLiteral("successMsg"), fields.at(4));
    } else if (failed(fields)) {
        QZ_SocketCommandSupport::showReplyMessage(para, fields.at(3));
    }
    return postSocketResult(fields.at(0), para);
}

void QZ_SocketFamilyNum::parseInsertFamilyNum(const QString &payload)
{
    const QStringList fields = splitPayload(payload, 4);
    if (fields.size() < 3)
        return;
    const QStringList echo = fields.at(2).split(QLatin1Char('_'));
    if (echo.size() < 3 || echo.at(0) != QString::number(kInsertFamilyEcho))
        return;
    const int index = echo.at(1).toInt();
    const QString imei = echo.at(2);
    QZ_GlobalData *data = QZ_GlobalData::shareQZData();
    const QVariantMap added = data->mNewDeviceInfo();
    const QString userMobile = added.value(QStringLiteral("userMobile")).toString();
    if (imei.isEmpty() || QZ_WearerKey::keyOf(added.value(kImei)) != imei || userMobile.isEmpty())
        return;
    QVariantList list = data->queryOneDeviceFamilyNumWithImei(imei).toList();
    if (list.isEmpty())
        return;
    if (index >= 0 && index < list.size())
        list[index] = QVariantMap{{kMobile, userMobile}, {kIndex, QString::number(index + 1)}};
    else
        list.append(QVariantMap{{kMobile, userMobile}, {kIndex, QString::number(list.size() + 1)}});
    data->addOneDeviceFamilyNumWithImei(list, imei);
}

// ---- extended family numbers ----

bool QZ_SocketFamilyNum::sendExtended(const QString &word, const QVariantMap &record)
{
    QString payload = word + QLatin1Char('&') + getCurrentDate();
    if (!record.isEmpty())
        payload += QLatin1Char('&') + QZ_SocketCommandSupport::encodeJson(record);
    return QZ_SocketPackageSender::send(payload);
}

bool QZ_SocketFamilyNum::packageNewQueryFamilyPhone(const QVariantMap &record)
{
    return sendExtended(QStringLiteral("Q_FN_EX"), record);
}

bool QZ_SocketFamilyNum::packageNewSetFamilyPhone(const QVariantMap &record)
{
    return sendExtended(QStringLiteral("S_FN_EX"), record);
}

QVariantMap QZ_SocketFamilyNum::parseNewQueryFamilyPhone(const QString &payload)
{
    const bool push = payload.section(QLatin1Char('&'), 0, 0) == QLatin1String("P_FN_EX");
    const QStringList fields = splitPayload(payload, push ? 2 : 4);
    if (fields.isEmpty() || fields.at(0).isEmpty())
        return {};
    QVariantMap userInfo{{QStringLiteral("cmd"), QStringLiteral("R_Q_FN_EX")}, {QStringLiteral("id"), kQueryFamilyExId}};
    QVariantMap para;
    QString json;
    if (push) {
        para.insert(kStatus, kZero);
        if (fields.size() >= 2)
            json = fields.at(1);
    } else if (fields.size() >= 2) {
        para.insert(kStatus, fields.at(1));
        if (fields.at(1) == kZero && fields.size() >= 4) {
            json = fields.at(3);
        } else if (failed(fields)) {
            QZ_SocketCommandSupport::showReplyMessage(para, fields.at(3));
        }
    }
    const QVariantList watches = QZ_SocketCommandSupport::decodeJson(json).toList();
    for (const QVariant &item : watches) {
        const QVariantMap watch = item.toMap();
        const QVariantList fns = watch.value(kFns).toList();
        if (!QZ_WearerKey::keyOf(watch.value(kImei)).isEmpty() && !fns.isEmpty())
            QZ_GlobalData::shareQZData()->addOneDeviceFamilyNumWithImei(fns, watch.value(kImei));
    }
    if (!watches.isEmpty())
        para.insert(kFns, watches);
    // The status (a refusal included) always reaches the screens.
    if (!para.isEmpty())
        userInfo.insert(QStringLiteral("para"), para);
    postSocketReadNotification(userInfo);
    return userInfo;
}

QVariantMap QZ_SocketFamilyNum::parseNewSetFamilyPhone(const QString &payload)
{
    const QStringList fields = splitPayload(payload, 5);
    if (fields.isEmpty() || fields.at(0).isEmpty())
        return {};
    QVariantMap para;
    if (fields.size() >= 2) {
        para.insert(kStatus, fields.at(1));
        if (fields.at(1) == kZero) {
            if (fields.size() >= 5 && !fields.at(4).isEmpty())
                para.insert(QStringLiteral("successMsg"), fields.at(4));
        } else if (failed(fields)) {
            QZ_SocketCommandSupport::showReplyMessage(para, fields.at(3));
        }
    }
    return postSocketResult(QStringLiteral("R_S_FN_EX"), kSetFamilyExId, para);
}

// ---- white-list switch ----

bool QZ_SocketFamilyNum::packageSetFnsSwhWithFlag(const QString &imei, bool on)
{
    if (imei.isEmpty() || imei.contains(QLatin1Char('&')))
        return false;
    return QZ_SocketPackageSender::send(QStringLiteral("E_WL&") + imei + QLatin1Char('&')
                                        + QZ_SocketCommandSupport::encodeJson(QVariantMap{{kImei, imei}, {QStringLiteral("on"), on ? 1 : 0}}));
}

bool QZ_SocketFamilyNum::parseSetFnsSwh(const QString &payload)
{
    const QStringList fields = splitPayload(payload, 5);
    if (fields.isEmpty() || fields.at(0).isEmpty())
        return false;
    QVariantMap para;
    if (fields.size() >= 2) {
        para.insert(kStatus, fields.at(1));
        if (fields.at(1) == kZero && fields.size() >= 4) {
            const QVariantMap answer = QZ_SocketCommandSupport::decodeJson(fields.at(3)).toMap();
            const QString imei = fields.at(2);
            if (!answer.isEmpty() && !imei.isEmpty()) {
                para.insert(answer);
                para.insert(kImei, imei);
                if (fields.size() >= 5 && !fields.at(4).isEmpty())
                    para.insert(QStringLiteral("successMsg"), fields.at(4));
                const bool on = QZ_SocketCommandSupport::boolValue(answer.value(QStringLiteral("on")));
                QZ_GlobalData::shareQZData()->saveOneDeviceSetWithSetArr(
                    imei, {QVariantMap{{QStringLiteral("key"), QStringLiteral("enable_fn_wl")}, {QStringLiteral("value"), on}}});
            }
        } else if (failed(fields)) {
            QZ_SocketCommandSupport::showReplyMessage(para, fields.at(3));
        }
    }
    postSocketResult(QStringLiteral("R_E_WL"), kWhiteListId, para);
    return true;
}

bool QZ_SocketFamilyNum::parsePushFnsSwh(const QString &payload)
{
    const QStringList fields = splitPayload(payload, 2);
    if (fields.isEmpty() || fields.at(0).isEmpty())
        return false;
    const QVariantMap pushed = fields.size() >= 2 ? QZ_SocketCommandSupport::decodeJson(fields.at(1)).toMap() : QVariantMap();
    const QString imei = QZ_WearerKey::keyOf(pushed.value(kImei));
    if (!imei.isEmpty()) {
        const bool on = QZ_SocketCommandSupport::boolValue(pushed.value(QStringLiteral("on")));
        QZ_GlobalData::shareQZData()->saveOneDeviceSetWithSetArr(
            imei, {QVariantMap{{QStringLiteral("key"), QStringLiteral("enable_fn_wl")}, {QStringLiteral("value"), on}}});
    }
    postSocketResult(QStringLiteral("P_E_WL"), kWhiteListId, pushed);
    return true;
}

// ---- contacts ----

bool QZ_SocketFamilyNum::sendContactQuery(const QString &word, const QString &imei)
{
    if (imei.isEmpty())
        return QZ_SocketPackageSender::send(word + QLatin1Char('&') + QString::number(kContactsId));
    return QZ_SocketPackageSender::send(word + QLatin1Char('&') + getCurrentDate() + QLatin1Char('&')
                                        + QZ_SocketCommandSupport::encodeJson(QVariantMap{{kImei, imei}}));
}

bool QZ_SocketFamilyNum::packageQueryContactList(const QString &imei)
{
    return sendContactQuery(QStringLiteral("MG_CTTS"), imei);
}

bool QZ_SocketFamilyNum::packageQueryCombineContactList(const QString &imei)
{
    return sendContactQuery(QStringLiteral("MG_ALL_CTTS"), imei);
}

bool QZ_SocketFamilyNum::packageSetContactList(const QVariantMap &record)
{
    if (record.isEmpty())
        return false;
    return QZ_SocketPackageSender::send(QStringLiteral("MS_CTTS&") + getCurrentDate() + QLatin1Char('&')
                                        + QZ_SocketCommandSupport::encodeJson(record));
}

void QZ_SocketFamilyNum::cacheContacts(const QVariantList &records)
{
    for (const QVariant &item : records) {
        const QVariantMap record = item.toMap();
        if (QZ_SocketCommandSupport::isNonEmptyText(record.value(kImei)))
            QZ_GlobalData::shareQZData()->saveOneDeviceContactInfoWithImei(record, record.value(kImei));
    }
}

QVariantMap QZ_SocketFamilyNum::parseContactReply(const QString &payload, int id)
{
    const QStringList fields = splitPayload(payload, 4);
    if (fields.size() < 2)
        return {};
    QVariantMap para;
    if (fields.at(1) == kZero && fields.size() >= 4) {
        const QVariantList records = QZ_SocketCommandSupport::decodeJson(fields.at(3)).toList();
        para.insert(QStringLiteral("content"), records);
        cacheContacts(records);
    } else if (failed(fields)) {
        QZ_SocketCommandSupport::showReplyMessage(para, fields.at(3));
    }
    const QVariantMap userInfo{{QStringLiteral("cmd"), fields.at(0)},
                               {QStringLiteral("id"), id},
                               {kStatus, fields.at(1)},
                               {QStringLiteral("para"), para}};
    postSocketReadNotification(userInfo);
    return userInfo;
}

QVariantMap QZ_SocketFamilyNum::parseQueryContactList(const QString &payload)
{
    return parseContactReply(payload, kContactsId);
}

QVariantMap QZ_SocketFamilyNum::parseQueryCombineContactList(const QString &payload)
{
    return parseContactReply(payload, kCombinedContactsId);
}

QVariantMap QZ_SocketFamilyNum::parseSetContactList(const QString &payload)
{
    const QStringList fields = splitPayload(payload, 4);
    if (fields.size() < 2)
        return {};
    QVariantMap userInfo{{QStringLiteral("cmd"), fields.at(0)}, {QStringLiteral("id"), kSaveContactsId}, {kStatus, fields.at(1)}};
    if (failed(fields)) {
        userInfo.insert(QStringLiteral("para"), QVariantMap{{kMsg, fields.at(3)}});
        QZ_SocketCommandSupport::showFailureAlert(fields.at(3));
    }
    postSocketReadNotification(userInfo);
    return userInfo;
}

QVariantMap QZ_SocketFamilyNum::parsePushContactList(const QString &payload)
{
    const QStringList fields = splitPayload(payload, 2);
    if (fields.isEmpty() || fields.at(0).isEmpty())
        return {};
    QVariantMap userInfo{{QStringLiteral("cmd"), QStringLiteral("P_CTTS")}, {QStringLiteral("id"), kContactsId}};
    if (fields.size() >= 2) {
        const QVariantList records = QZ_SocketCommandSupport::decodeJson(fields.at(1)).toList();
        cacheContacts(records);
        userInfo.insert(kStatus, kZero);
        userInfo.insert(QStringLiteral("para"), QVariantMap{{QStringLiteral("content"), records}});
    }
    postSocketReadNotification(userInfo);
    return userInfo;
}
