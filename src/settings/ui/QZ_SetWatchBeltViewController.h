#pragma once

#include "QZ_BaseViewController.h"

#include <QVariantMap>

class QZ_SettingSwitch;

// The strap-drop alarm of the selected watch: one switch, sent as a watch command on saving (even
// unchanged) and cached for that watch once the watch confirms it.
class QZ_SetWatchBeltViewController : public QZ_BaseViewController {
    Q_OBJECT
public:
    static constexpr qint64 kNetHudTimeoutMsecs = 60 * 1000;
    static constexpr qint64 kLeaveDelayMsecs = 1000;

    explicit QZ_SetWatchBeltViewController(QWidget *parent = nullptr);
    ~QZ_SetWatchBeltViewController() override;

    QZ_SettingSwitch *mWatchDropSwitch() const { return mWatchDropSwitch_; }
    QVariantMap mNewSetDic() const { return mNewSetDic_; }
    bool isBusy() const { return mNetHud != 0; }

    void saveAction() { socketCall_setWatchParam(); }
    void socketCall_setWatchParam();

protected:
    void viewDidLoad() override;
    void handleSocketDisconnect(const QZ_LinkDropped &dropped) override;

private:
    QString selectedImei() const;
    void hearWatchReplies();
    void initViewElements();
    void hideNetHud();

    QZ_SettingSwitch *mWatchDropSwitch_ = nullptr;
    QVariantMap mNewSetDic_; // {key "beltSwh", value, imei} until confirmed
    int mNetHud = 0;
};
