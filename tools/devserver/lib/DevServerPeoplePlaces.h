#pragma once

// DevServerPeoplePlaces: teaches a DevServer the words about people and places, answered from an
// in-memory store that tests fill and read back:
//   head images (G_WEARER_AVATAR answered as a binary frame, C_WEARER_AVATAR received as one),
//   members (WEARER_GET_ALL_BINDINGS; the administrator's changes are DevServerMemberWords'), wishes (Q_WISHES), family numbers (Q_FN, S_FN, Q_FN_EX, S_FN_EX, E_WL),
//   contacts (MG_CTTS, MG_ALL_CTTS, MS_CTTS), watch friends (Q_FRI, U_FRI, D_FRI), location marks
//   (Q/C/U/D_LOC_MARK), home-school data (C/U/D_LOCATION_INFO, C/U/D_LOCATION_TIMES,
//   Q_LOCATION_DATA, C_PUSH_MESSAGE_HIS), fences (G/C/U_ALERT_AREA, ENABLE_ALERT_AREA), the WiFi
//   list and its correction (G_TRACKER_WIFI, U_WIFI_LOCATION) and the history track (Q_LOCATION).
// Every reply echoes the request's second field. The push...() calls send the server's pushes.
//
//   DevServer server; DevServerPeoplePlaces places(server);   // keep both alive together
//   places.setTrack("8630...", {{{"time", "160229083000"}, {"locateType", 1}, ...}});
//   places.pushFence(12);

#include <QByteArray>
#include <QHash>
#include <QMap>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <functional>

class DevServer;
class DevServerFrame;

class DevServerPeoplePlaces {
public:
    // More extended family numbers than this are refused.
    static constexpr int kMaxExtendedNumbers = 60;
    // More phone-book contacts than this are refused, with a message.
    static constexpr int kMaxContacts = 600;

    explicit DevServerPeoplePlaces(DevServer &server);

    // Fills the stores from the description of every watch of the server's world: the head
    // image, family and extended numbers, contacts, friends, wishes, members, the fence, the
    // saved places and the day's track (its times of day on today's date).
    void loadWorld();

    // Head images by wearer id.
    void setAvatar(const QString &wearerId, const QByteArray &image) { mAvatars.insert(wearerId, image); }
    QByteArray avatar(const QString &wearerId) const { return mAvatars.value(wearerId); }

    // Members of a watch: {wearerId, member {id}, isAdmin, relationshipName, ...}.
    void setMembers(const QString &imei, const QVariantList &members) { mMembers.insert(imei, members); }
    QVariantList members(const QString &imei) const { return mMembers.value(imei); }
    void setWishes(const QString &imei, const QVariantList &wishes) { mWishes.insert(imei, wishes); }
    // The voice wishes' server, as Q_WISHES and P_WISHES name it ("https://127.0.0.1/" until set).
    void setImageServerUrl(const QString &url) { mImageServerUrl = url; }

    // Old ({no, mobile}) and extended ({no, name, mobile, picId}) family numbers, the white list.
    void setFamilyNumbers(const QString &imei, const QVariantList &fns) { mFamily.insert(imei, fns); }
    QVariantList familyNumbers(const QString &imei) const { return mFamily.value(imei); }
    void setExtendedNumbers(const QString &imei, const QVariantList &fns) { mExtended.insert(imei, fns); }
    QVariantList extendedNumbers(const QString &imei) const { return mExtended.value(imei); }
    bool whiteListOn(const QString &imei) const { return mWhiteList.value(imei); }
    void setContacts(const QString &imei, const QVariantList &ctts) { mContacts.insert(imei, ctts); }
    QVariantList contacts(const QString &imei) const { return mContacts.value(imei); }
    // The image server's address prefix the contact records carry ("imageServer").
    void setImageServer(const QString &prefix) { mImageServer = prefix; }
    // A watch's friends: {id, imei, name, picId, pic}.
    void setFriends(const QString &imei, const QVariantList &friends) { mFriends.insert(imei, friends); }
    QVariantList friends(const QString &imei) const { return mFriends.value(imei); }

    // Location marks (ids given by the server; home and school marks stamped with the day they
    // last changed, "lastUpdateTime" "yyyyMMdd") and home-school records.
    QVariantMap addMark(const QVariantMap &mark);
    QVariantList marks() const { return listOf(mMarks); }
    // Q_LOC_MARK, C_LOC_MARK and U_LOC_MARK are refused with the message (status "1") while it is set; a
    // null text answers them again.
    void setMarkRefusal(const QString &message) { mMarkRefusal = message; }
    // C_LOCATION_TIMES and U_LOCATION_TIMES are answered with this status while it is set (a
    // period save refused on demand); a null text accepts them again.
    void setPeriodRefusal(const QString &status) { mPeriodRefusal = status; }
    QVariantList homeSchoolPlaces() const { return listOf(mPlaces); }
    QVariantList homeSchoolTimes() const { return listOf(mTimes); }
    QVariantList pushMessages() const { return mPushMessages; }

    // Fences by area id: {id, name, enabled, geometries [{coordinates, shape}]}.
    void setFence(qint64 areaId, const QVariantMap &fence);
    QVariantMap fence(qint64 areaId) const { return mFences.value(areaId); }

    // Networks a watch saw ({m, i, s}), the corrections received, and the track points
    // ({time "yyMMddHHmmss", locateType, lat, lon}).
    void setWifis(const QString &imei, const QVariantList &wifis) { mWifis.insert(imei, wifis); }
    QVariantList wifiCorrections() const { return mCorrections; }
    void setTrack(const QString &imei, const QVariantList &points) { mTracks.insert(imei, points); }

    // Pushes to every connected client.
    void pushFamilyNumbers(const QString &imei);
    void pushExtendedNumbers(const QString &imei);
    void pushWhiteList(const QString &imei);
    void pushContacts(const QString &imei);
    void pushFriendship(const QString &message, const QString &imei);
    void pushWishes(const QString &imei, const QVariantList &wishes);
    // The wearer's head image as an unasked R_G_WEARER_AVATAR to every client; false without one.
    bool pushAvatar(const QString &wearerId);
    void pushShutDown(const QString &imei, const QString &text);
    void pushFence(qint64 areaId);
    void pushFenceAlarm(const QString &imei, const QString &content, const QString &occurrenceTime);
    // The fence alarm's payload as pushFenceAlarm sends it.
    static QByteArray fenceAlarmPush(const QString &imei, const QString &content, const QString &occurrenceTime);
    // Event log entries {wearerId, content, tldTime, alertMsgCode, alertMsgSubcode} as one P_HS.
    void pushHomeSchool(const QVariantList &entries);
    // Replaces every home-school place and period (each record with its "id").
    void setHomeSchool(const QVariantList &places, const QVariantList &periods);
    // The first configuration item's "pushNewHomeSchool"; a null text leaves the key out.
    void setPushNewHomeSchool(const QString &value) { mPushNewHomeSchool = value; }
    // R_Q_LOCATION_DATA's data: one item per wearer {locationInfos, locationTimes, alertLogs},
    // "pushNewHomeSchool" on the first; only {wearerId, imei}'s when the filter names both.
    QVariantList homeSchoolData(const QVariantMap &filter = {}, const QStringList &onlyWatches = {}) const;
    // Who asks: the watches of a connection's account, whose home-school data alone it is sent.
    // Unset, every connection is sent every wearer's.
    void setWatchesOfConnection(std::function<QStringList(int connection)> watches) { mWatchesOf = std::move(watches); }

private:
    void installPeople();
    void installNumbers();
    void installPlaces();
    void installFencesAndTracks();
    QVariantMap fenceWire(qint64 areaId) const;
    void joinWearerAreas(const QString &wearerId, qint64 areaId);
    static QVariantList listOf(const QMap<qint64, QVariantMap> &records);
    void loadHomeSchool(const QString &imei, const QString &wearerId, const QVariantMap &block);
    QVariantList createHomeSchool(QMap<qint64, QVariantMap> &store, const DevServerFrame &request);
    static QString homeSchoolStamp();

    DevServer &mServer;
    QString mImageServerUrl = QStringLiteral("https://127.0.0.1/");
    QHash<QString, QByteArray> mAvatars;
    QHash<QString, QVariantList> mMembers;
    QHash<QString, QVariantList> mWishes;
    QHash<QString, QVariantList> mFamily;
    QHash<QString, QVariantList> mExtended;
    QHash<QString, bool> mWhiteList;
    QHash<QString, QVariantList> mContacts;
    QString mImageServer;
    QHash<QString, QVariantList> mFriends;
    QMap<qint64, QVariantMap> mMarks;
    QString mPeriodRefusal;
    QString mMarkRefusal;
    QMap<qint64, QVariantMap> mPlaces;
    QMap<qint64, QVariantMap> mTimes;
    QVariantList mPushMessages;
    QHash<QString, QVariantList> mAlertLogs; // by wearer id
    QString mPushNewHomeSchool;
    std::function<QStringList(int connection)> mWatchesOf;
    QMap<qint64, QVariantMap> mFences;
    QHash<QString, QVariantList> mWifis;
    QVariantList mCorrections;
    QHash<QString, QVariantList> mTracks;
    qint64 mNextId = 100;
};
