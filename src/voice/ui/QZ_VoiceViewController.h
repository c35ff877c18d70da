#pragma once

#include "QZ_ArrivalMarkLocationDelegate.h"
#include "QZ_BaseEditViewController.h"
#include "QZ_LuvetraVoiceMode.h"

#include <QVariantMap>

class QZ_ChatBottomBar;
class QZ_ChatMessageTable;
class QZ_ChatPhotoSender;
class QZ_ChatVoicePlayback;
class QZ_HoldToTalk;
class QZ_RecordingIndicator;

// The chat with one watch: its messages in a table above the bottom bar. A tap plays a voice
// message or opens a position in the place picker. The bottom bar composes: hold to talk, text
// and the function panel (snapshot request, position, photo) on the "p3708", and emoticons on the
// watches that have them.
class QZ_VoiceViewController : public QZ_BaseEditViewController, public QZ_ArrivalMarkLocationDelegate {
    Q_OBJECT
    Q_INTERFACES(QZ_ArrivalMarkLocationDelegate)
public:
    static constexpr int kViewPositionState = 1006;
    static constexpr int kPickPositionState = 1005;
    static constexpr char kTextProductId[] = "p3708";

    explicit QZ_VoiceViewController(QWidget *parent = nullptr);
    ~QZ_VoiceViewController() override;

    // The watch's record; set before the screen is shown.
    void setMDeviceDic(const QVariantMap &device) { mDeviceDic_ = device; }
    const QVariantMap &mDeviceDic() const { return mDeviceDic_; }

    QZ_ChatMessageTable *tableView() const { return mTable; }
    void tableViewDidSelectRow(int row);

    // Composing.
    QZ_ChatBottomBar *bottomView() const { return mBottomView; }
    QZ_HoldToTalk *holdToTalk() const { return mHoldToTalk; }
    QZ_RecordingIndicator *recordingIndicator() const { return mRecordingIndicator; }
    QZ_ChatPhotoSender *photoSender() const { return mPhotoSender; }
    // The watch gates of the bar: text functions on the "p3708", emoticons where the watch has
    // them and the folder holds some.
    static bool hasTextFunctions(const QVariantMap &device);
    static bool hasEmoticons(const QVariantMap &device, const QStringList &emoticonNames);
    void startRecordAction();
    void sendEmojiBtnAction(int index);
    void cameraAction();
    void sendLocAction();
    void arrivalMarkLocationBackWithFormatAddressLatitudeLongitudeView(const QString &address, double latitude,
                                                                     double longitude, QWidget *view) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear() override;
    void viewWillDisappear() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void openPosition(const QZ_LuvetraVoiceMode &voice);
    // The place picker, opened by name; nothing until one is registered.
    void openPlacePicker(const QVariantMap &args);
    void initBottomView();
    void initSubViewFrame();
    void textFieldEditingEnded();
    void hearWatchReplies();
    void socketGetAllEmoticon();
    void socketCallNotifyWatchCapture();
    QString imei() const;

    QVariantMap mDeviceDic_;
    QZ_ChatMessageTable *mTable = nullptr;
    QZ_ChatVoicePlayback *mPlayback = nullptr;
    QStringList mEmoticonNames;
    QZ_ChatBottomBar *mBottomView = nullptr;
    QZ_HoldToTalk *mHoldToTalk = nullptr;
    QZ_RecordingIndicator *mRecordingIndicator = nullptr;
    QZ_ChatPhotoSender *mPhotoSender = nullptr;
};
