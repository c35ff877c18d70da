#pragma once

#include "BTMachineDownData.h"
#include "BTMachineDownloadDelegates.h"
#include "BTMachineLinkList.h"
#include "KPVelaHTTPRequest.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <memory>
#include <optional>

// Size: one class because the list and the packs share the one download queue and the list's stamp decides
// which packs are stale; each pack kind is a check and a start of a few lines.
// Keeps the story toy's device-name list and tip-audio packs in the module's folder: the list is
// fetched again once it is a day old, a larger stamp in it marks the packs as changed, downloads
// run one at a time, and packs are unpacked (checked, capped) into a staging folder swapped in whole.
class BTMachineDownloadManager : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kFreshSeconds = 86399;
    static constexpr qint64 kMaxPackBytes = 16LL * 1024 * 1024;
    // The content host's role in the deployment.
    static inline const QString kRole = QStringLiteral("SR");
    static inline const QString kListPath = QStringLiteral("/ReroZoduPicAudio/machineres/machinelinklist_online.txt");
    static inline const QString kListFile = QStringLiteral("machinelinklist_online.txt");
    static inline const QString kUpdateSleep = QStringLiteral("UpdateSleep");
    static inline const QString kUpdateLuoBoDu = QStringLiteral("UpdateLuoBoDu");
    static inline const QString kUpdateMuTouRen = QStringLiteral("UpdateMuTouRen");

    static BTMachineDownloadManager *shared();
    // A manager on the given folder (tests); the shared one uses the module's machine folder.
    explicit BTMachineDownloadManager(const QString &machineFolder, QObject *parent = nullptr);
    ~BTMachineDownloadManager() override;

    void checkUpdateInfo();
    bool checkLinkListReady();
    bool needDownLoadLuoBoDun() const;
    bool needDownLoadMuTouRen() const;
    bool needDownLoadSleep() const;
    bool checkRadishTip() const;
    bool checkMuTouTip() const;
    bool checkMP3Ready() const;
    bool checkCommonTips() const;

    void startDownLinkList();
    void startDownRadishTip();
    void startDownMuTouTip();
    void startDownMP3();
    void startDownMptip();
    bool isInDownloadQueue(int type) const;
    void addOneRequestToQueue(const BTMachineDownData &data);
    // Withdraws the pack of that type, waiting or running; its delegate hears nothing.
    void cancelDownload(int type);
    QString getMachinePath() const { return mFolder; }
    // The list's address on the content host; empty when the deployment names no content host.
    static QString linkListUrl();

    qint64 uStamp() const { return mStamp; }
    bool bNeedDownMP3() const { return mNeedSleep; }
    bool bNeedDownLubo() const { return mNeedRadish; }
    bool bNeedDownMutou() const { return mNeedFreeze; }

    LuoBoDunDownloadDelegate *luoBoDunDelegate() const { return mRadishDelegate; }
    void setLuoBoDunDelegate(LuoBoDunDownloadDelegate *delegate) { mRadishDelegate = delegate; }
    MuTouRenDownloadDelegate *muTouRenDelegate() const { return mFreezeDelegate; }
    void setMuTouRenDelegate(MuTouRenDownloadDelegate *delegate) { mFreezeDelegate = delegate; }
    SleepDownloadDelegate *sleepDelegate() const { return mSleepDelegate; }
    void setSleepDelegate(SleepDownloadDelegate *delegate) { mSleepDelegate = delegate; }

    qint64 uGuidePlayCount() const { return mGuidePlayCount; }
    void setUGuidePlayCount(qint64 count) { mGuidePlayCount = count; }
    qint64 uGuideVoiceCount() const { return mGuideVoiceCount; }
    void setUGuideVoiceCount(qint64 count) { mGuideVoiceCount = count; }

    // The files each pack holds, relative to the machine folder.
    static QStringList radishFiles();
    static QStringList freezeFiles();
    static QStringList commonTipFiles();

private:
    void startNext();
    void requestEnded(QZ_HttpJob *job);
    void machineRequestFinisihed(const BTMachineDownData &data);
    void machineRequestFailed(const BTMachineDownData &data);
    std::optional<BTMachineLinkList> readList() const;
    void startPack(int type, const QString &key, const QString &zipName, bool needReadableList);
    bool unpackPack(const BTMachineDownData &data) const;
    bool allExist(const QStringList &files) const;
    static qint64 nowSeconds();

    QString mFolder;
    QList<BTMachineDownData> mQueue;
    std::optional<BTMachineDownData> mRunning;
    std::unique_ptr<KPVelaHTTPRequest> mRequest;
    qint64 mStamp = 0;
    bool mNeedSleep = false;
    bool mNeedRadish = false;
    bool mNeedFreeze = false;
    QPointer<SleepDownloadDelegate> mSleepDelegate;
    QPointer<LuoBoDunDownloadDelegate> mRadishDelegate;
    QPointer<MuTouRenDownloadDelegate> mFreezeDelegate;
    qint64 mGuidePlayCount = 0;
    qint64 mGuideVoiceCount = 0;
};
