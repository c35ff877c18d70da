#pragma once

#include "QZ_ReplyWord.h"
#include "QZ_SocketDecoded.h"
#include "QZ_SocketObject.h"

#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

class QZ_SocketCommandTable;

// Size: large because it speaks twelve words (the old and extended family numbers, the switch, the phone book
// and their pushes), each a packer, a decoder and an applier of a few lines over the same number records.
// The numbers a watch may call and accept: the old eight family-number slots, the extended family
// numbers, the switch that limits calls to them, and the phone book of contact models.
class QZ_SocketFamilyNum : public QZ_SocketObject {
public:
    static constexpr int kSetFamilyId = 8039;
    static constexpr int kInsertFamilyEcho = 8040;
    static constexpr int kQueryFamilyId = 8041;
    static constexpr int kSetFamilyExId = 8042;
    static constexpr int kQueryFamilyExId = 8043;
    static constexpr int kWhiteListId = 8094;
    static constexpr int kContactsId = 8108;
    static constexpr int kSaveContactsId = 8109;
    static constexpr int kCombinedContactsId = 8110;
    static constexpr int kOldSlotCount = 8;

    // The reply and push words it registers, as subscribers name them.
    static constexpr QZ_ReplyWord kQueryFamilyWord{"R_Q_FN"};
    static constexpr QZ_ReplyWord kFamilyPushWord{"P_FN"};
    static constexpr QZ_ReplyWord kSetFamilyWord{"R_S_FN"};
    static constexpr QZ_ReplyWord kQueryFamilyExWord{"R_Q_FN_EX"};
    static constexpr QZ_ReplyWord kFamilyExPushWord{"P_FN_EX"};
    static constexpr QZ_ReplyWord kSetFamilyExWord{"R_S_FN_EX"};
    static constexpr QZ_ReplyWord kWhiteListWord{"R_E_WL"};
    static constexpr QZ_ReplyWord kWhiteListPushWord{"P_E_WL"};
    static constexpr QZ_ReplyWord kContactsWord{"R_MG_CTTS", QZ_ReplyWord::StatusIn::Record};
    static constexpr QZ_ReplyWord kSaveContactsWord{"R_MS_CTTS", QZ_ReplyWord::StatusIn::Record};
    static constexpr QZ_ReplyWord kContactsPushWord{"P_CTTS", QZ_ReplyWord::StatusIn::Record};
    static constexpr QZ_ReplyWord kCombinedContactsWord{"R_MG_ALL_CTTS", QZ_ReplyWord::StatusIn::Record};

    static void registerCommands(QZ_SocketCommandTable &table);

    static QString packageQueryFamilyPhone(const QVariantMap &record);
    static QString packageSetFamilyPhone(const QVariantMap &record);
    // The insert form: the echo names the slot (0-based) and the watch.
    static bool socketCallSetFamilyPhoneWithImeiWithNewIndex(const QVariantList &fns, const QString &imei, int newIndex);
    static bool packageNewQueryFamilyPhone(const QVariantMap &record);
    static bool packageNewSetFamilyPhone(const QVariantMap &record);
    static bool packageSetFnsSwhWithFlag(const QString &imei, bool on);
    static bool packageQueryContactList(const QString &imei);
    static bool packageQueryCombineContactList(const QString &imei);
    static bool packageSetContactList(const QVariantMap &record);

    static QVariantMap parseQueryFamilyPhone(const QString &payload);
    static QVariantMap parseSetFamilyPhone(const QString &payload);
    static void parseInsertFamilyNum(const QString &payload);
    static QVariantMap parseNewQueryFamilyPhone(const QString &payload);
    static QVariantMap parseNewSetFamilyPhone(const QString &payload);
    static bool parseSetFnsSwh(const QString &payload);
    static bool parsePushFnsSwh(const QString &payload);
    static QVariantMap parseQueryContactList(const QString &payload);
    static QVariantMap parseQueryCombineContactList(const QString &payload);
    static QVariantMap parseSetContactList(const QString &payload);
    static QVariantMap parsePushContactList(const QString &payload);

    // The decoders. The set reply of an insert form carries the slot it filled as "insertSlot"
    // {index, imei}; a white-list record carries the switch to cache as "whiteList" {imei, on}.
    // The contact replies' notification has the status beside para.
    static QZ_SocketDecoded decodeQueryFamilyPhone(const QString &payload);
    static QZ_SocketDecoded decodeSetFamilyPhone(const QString &payload);
    static QZ_SocketDecoded decodeInsertFamilyNum(const QString &payload);
    static QZ_SocketDecoded decodeNewQueryFamilyPhone(const QString &payload);
    static QZ_SocketDecoded decodeNewSetFamilyPhone(const QString &payload);
    static QZ_SocketDecoded decodeSetFnsSwh(const QString &payload);
    static QZ_SocketDecoded decodePushFnsSwh(const QString &payload);
    static QZ_SocketDecoded decodeQueryContactList(const QString &payload);
    static QZ_SocketDecoded decodeQueryCombineContactList(const QString &payload);
    static QZ_SocketDecoded decodeSetContactList(const QString &payload);
    static QZ_SocketDecoded decodePushContactList(const QString &payload);

    static QVariantMap applyQueryFamilyPhone(const QVariantMap &record);
    static QVariantMap applySetFamilyPhone(const QVariantMap &record);
    static void applyInsertFamilyNum(const QVariantMap &record);
    static QVariantMap applyNewQueryFamilyPhone(const QVariantMap &record);
    static bool applyWhiteList(const QVariantMap &record);
    static QVariantMap applyContacts(const QVariantMap &record);

private:
    static bool sendExtended(const QString &word, const QVariantMap &record);
    static bool sendContactQuery(const QString &word, const QString &imei);
    static QZ_SocketDecoded decodeContactReply(const QString &payload, int id);
};
