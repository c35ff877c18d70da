#pragma once

#include <QObject>
#include <QVariantList>
#include <QVariantMap>

class QZ_NetHud;

// The settings hub's exchange with the server for the selected watch: the switch changes and
// the queries it sends, and the replies and pushes that change its rows, including those caused
// by the screens it opened. It follows whichever watch is selected, so it hears every watch's
// replies and checks the watch a reply names against the selection of the moment.
class QZ_SettingHubRequests : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kWorkModeSetDelayMsecs = 1000;

    // hud: the hub's busy indicator, shown while a request runs.
    QZ_SettingHubRequests(QZ_NetHud &hud, QObject *parent);

    void hearWatchReplies();

    bool canSend();
    // A switch shows what the cache holds: one whose change cannot go out (the gate has shown its
    // toast) goes back at once.
    bool canSendOrShowCache();
    void socketCall_SetFnsSwh(bool on);
    void socketCall_SetSmsSwh(bool on);
    void socketCall_SetPaSwhWithTime(int type, int time);
    void socketCall_QueryWorkmode();
    void socketCall_NewQueryWorkMode();
    void socketCall_queryAutoPower();

signals:
    // The switches go back to what the cache holds.
    void tableStale();
    // The cache changed what the rows show.
    void rowsStale();
    // A change that decides which rows the menu shows, or their marks.
    void menuStale();
    void workModeArrived(const QVariantMap &workMode);
    void autoPowerArrived(const QVariantMap &autoPower);

private:
    // A pending change keeps the watch it was sent for.
    struct PendingSettings {
        QString imei;
        QVariantList entries;
    };

    bool namesSelectedWatch(const QVariantMap &para) const;
    QVariantMap firstRecordOfSelectedWatch(const QVariantList &records) const;
    void commitPending(PendingSettings &pending, bool success, const QString &message);
    void qzSocketCmdSetWatchParamafterDelay(const QVariantMap &para);

    QZ_NetHud &mNetHud;
    PendingSettings mNewSetDic;    // the SMS-location setting
    PendingSettings mNewPaSetArry; // the wrist-flip settings
};
