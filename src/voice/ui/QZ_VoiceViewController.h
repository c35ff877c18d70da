#pragma once

#include "QZ_ArrivalMarkLocationDelegate.h"
#include "QZ_BaseEditViewController.h"
#include "QZ_LuvetraVoiceMode.h"

#include <QList>
#include <QVariantMap>

class QImage;
class QLabel;
class QScrollArea;
class QZ_ChatBottomBar;
class QZ_ChatCellBase;
class QZ_HoldToTalk;
class QZ_Timer;

// The chat with one watch: its stored messages by time, then those still in flight, rebuilt on
// every chat notice and scrolled to the last row. A tap plays a voice message (converting it on
// its first play, marking a received one played), opens a position in the place picker, and a
// swipe deletes a message of this watch with its own files. The bottom bar composes: hold to
// talk, text and the function panel (snapshot request, position, photo) on the "p3708", and
// emoticons on the watches that have them.
class QZ_VoiceViewController : public QZ_BaseEditViewController, public QZ_ArrivalMarkLocationDelegate {
    Q_OBJECT
    Q_INTERFACES(QZ_ArrivalMarkLocationDelegate)
public:
    static constexpr int kDefaultRowHeight = 61;
    static constexpr qint64 kAnimationDelayMsecs = 500;
    static constexpr int kViewPositionState = 1006;
    static constexpr int kPickPositionState = 1005;
    static constexpr int kPhotoSide = 90;
    static constexpr char kTextProductId[] = "p3708";

    explicit QZ_VoiceViewController(QWidget *parent = nullptr);
    ~QZ_VoiceViewController() override;

    // The watch's record; set before the screen is shown.
    void setMDeviceDic(const QVariantMap &device) { mDeviceDic_ = device; }
    const QVariantMap &mDeviceDic() const { return mDeviceDic_; }

    void showVoiceRecord();
    static qreal rowHeightFor(const QZ_LuvetraVoiceMode &voice);

    int numberOfRows() const { return int(mVoices.size()); }
    const QList<QZ_LuvetraVoiceMode> &messages() const { return mVoices; }
    QZ_ChatCellBase *cellAt(int row) const;
    QScrollArea *tableView() const { return mTable; }
    bool isScrolledToLastRow() const;

    void tableViewDidSelectRow(int row);
    // The swipe's delete: refused for a message still sending or arriving.
    void commitDeleteRow(int row);

    // Composing.
    QZ_ChatBottomBar *bottomView() const { return mBottomView; }
    QZ_HoldToTalk *holdToTalk() const { return mHoldToTalk; }
    QLabel *recordingIndicator() const { return mRecordingIndicator; }
    // The watch gates of the bar: text functions on the "p3708", emoticons where the watch has
    // them and the folder holds some.
    static bool hasTextFunctions(const QVariantMap &device);
    static bool hasEmoticons(const QVariantMap &device, const QStringList &emoticonNames);
    void startRecordAction();
    void sendEmojiBtnAction(int index);
    void cameraAction();
    void sendLocAction();
    void sendPicAction();
    void takeOnePicture(int index); // 0 camera, 1 album
    void arrivalMarkLocationBackWithFormatAddressLatitudeLongitudeView(const QString &address, double latitude,
                                                                     double longitude, QWidget *view) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear() override;
    void viewWillDisappear() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QZ_ChatCellBase *makeCell(const QZ_LuvetraVoiceMode &voice);
    void layoutRows();
    void scrollToLastRow();
    void playVoiceAtRow(int row);
    void delayPlayVoice(int row);
    void openPosition(const QZ_LuvetraVoiceMode &voice);
    // The place picker, opened by name; nothing until one is registered.
    void openPlacePicker(const QVariantMap &args);
    void initBottomView();
    void initSubViewFrame();
    void initRecordingIndicator();
    void showRecordingIndicator(bool shown);
    void textFieldEditingEnded();
    void hearWatchReplies();
    void socketGetAllEmoticon();
    void socketCallNotifyWatchCapture();
    void sendPhoto(const QImage &image);

    QVariantMap mDeviceDic_;
    QScrollArea *mTable = nullptr;
    QWidget *mRows = nullptr;
    QList<QZ_LuvetraVoiceMode> mVoices;
    QList<QZ_ChatCellBase *> mCells;
    int mSelectedRow = -1;
    bool mStickToLastRow = false; // until the guardian scrolls, a new range keeps the last row in view
    QStringList mEmoticonNames;
    QZ_ChatBottomBar *mBottomView = nullptr;
    QZ_HoldToTalk *mHoldToTalk = nullptr;
    QLabel *mRecordingIndicator = nullptr;
    QZ_Timer *mMicrophoneFrames = nullptr;
    int mMicrophoneFrame = 0;
};
