#pragma once

#include "QZ_ArrivalMarkLocationDelegate.h"
#include "QZ_BaseEditViewController.h"
#include "QZ_LuvetraVoiceMode.h"

#include <QList>
#include <QPair>
#include <QVariantMap>

class QImage;
class QLabel;
class QScrollArea;
class QZ_ChatBottomBar;
class QZ_ChatCellBase;
class QZ_ChatRowList;
class QZ_VoiceManagerment;
class QZ_HoldToTalk;
class QZ_Timer;

// The chat with one watch: its stored messages by time, then those still in flight, scrolled to
// the last row. A chat notice changes only the rows it concerns: the message it names is added
// from the store, the messages in flight are brought up to date; a notice that names nothing has
// every row compared with the store. Rows keep their cells, so a playing row goes on playing. A tap plays a voice message (converting it on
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

    // Every row compared with the conversation as stored and in flight.
    void showVoiceRecord();
    // The rows of the messages in flight brought up to date (a message was just handed over).
    void showInFlight();
    // A chat notice: {"msg"[, "imei", "voiceId" of the message just stored]}.
    void qzVoiceNotification(const QVariantMap &userInfo);
    static qreal rowHeightFor(const QZ_LuvetraVoiceMode &voice);

    int numberOfRows() const;
    QList<QZ_LuvetraVoiceMode> messages() const;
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
    static QZ_ChatCellBase *makeCell(const QZ_LuvetraVoiceMode &voice, QWidget *parent);
    // The engine's current watch is this screen's.
    QZ_VoiceManagerment *exchangeOfThisWatch() const;
    void insertStored(const QZ_LuvetraVoiceMode &voice);
    void fitRowsToTable();
    void layoutRows();
    void scrollToLastRow();
    void playVoiceAtRow(int row);
    // The first play of a received voice: its animation starts on its row, wherever that is by then.
    void delayPlayVoice(const QPair<bool, QString> &key);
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
    QZ_ChatRowList *mRowList = nullptr;
    int mStoredRows = 0; // the first rows are the stored messages, the rest those in flight
    QPair<bool, QString> mPlayingKey; // the message of the last playback started
    bool mStickToLastRow = false; // until the guardian scrolls, a new range keeps the last row in view
    QStringList mEmoticonNames;
    QZ_ChatBottomBar *mBottomView = nullptr;
    QZ_HoldToTalk *mHoldToTalk = nullptr;
    QLabel *mRecordingIndicator = nullptr;
    QZ_Timer *mMicrophoneFrames = nullptr;
    int mMicrophoneFrame = 0;
};
