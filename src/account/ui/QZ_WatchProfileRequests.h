#pragma once

#include <QImage>
#include <QObject>
#include <QVariantMap>

// The device-server side of the watch screen: the code shown on the watch, the relations its
// guardians hold, binding, saving, the head photo and unbinding. Each request goes out only while
// the socket can carry it, with the busy indicator up until its reply; the replies come back as
// signals, and a refused bind shows the server's message.
class QZ_WatchProfileRequests : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kNetHudTimeoutMsecs = 60 * 1000;

    explicit QZ_WatchProfileRequests(QObject *parent);
    ~QZ_WatchProfileRequests() override;

    void sendWatchCode(const QString &imei);
    void readBoundRelations(const QString &imei);
    // `pending` is the record the bind reply completes.
    void bind(const QVariantMap &para, const QVariantMap &pending);
    void save(const QVariantMap &profile);
    void unbind(const QVariantMap &record);
    // Stored as the wearer's head only once the server has it (its reply's applier does that);
    // false when the socket cannot carry it now.
    bool uploadHead(const QVariant &wearId, const QImage &head);
    // The link carrying the upload dropped before its answer: the head is not stored.
    void abandonHeadUpload(const QVariant &wearId);

signals:
    void watchCodeSent(const QVariantMap &para);
    void bound(const QVariantMap &para);
    void saved();
    void unbound();
    void relationsRead(const QVariantMap &info);
    // The watch list or a watch's latest report changed in the cache.
    void watchesChanged();
    void latestDataPushed();

private:
    void hearReplies();
    // A bind, save or unbind: the record sent with the busy indicator up, the watch it changes
    // kept for the reply.
    void sendWearerChange(const QVariantMap &record, const QVariantMap &changed);
    void showNetHud();
    void hideNetHud();

    int mNetHud = 0;
};
