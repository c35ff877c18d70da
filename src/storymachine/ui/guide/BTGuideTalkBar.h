#pragma once

#include <QPointF>
#include <QPointer>
#include <QWidget>

class QPushButton;
class QZ_Timer;

// The guide's hold-to-talk bar for a message to the toy: an arrow button and the "按住说话" button
// along the bottom of its screen, and the dimming layer it lays over the screen under itself. No
// recorder stands behind them: the screen keeps both hidden and the recording steps do nothing,
// though a finger drawn more than 50 up from where the hold began still cancels the recording and
// deletes its files.
class BTGuideTalkBar : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 kRecordTickMsecs = 150;

    // Laid along the bottom of the screen, inside it.
    explicit BTGuideTalkBar(QWidget *screen);
    ~BTGuideTalkBar() override;

    QPushButton *arrowButton() const { return mArrowButton; }
    QPushButton *voiceButton() const { return mVoiceButton; }
    // The dimming layer over the screen, made anew and hidden by showBgView.
    QWidget *bgView() const { return mBgView; }
    void showBgView();
    void removeBgView();

    bool isCanceling() const { return mIsCanceling; }
    void setIsCanceling(bool canceling) { mIsCanceling = canceling; }
    QString recoderCopyName() const { return mRecoderCopyName; }
    void setRecoderCopyName(const QString &name) { mRecoderCopyName = name; }
    // Where the hold began, in the screen's coordinates.
    QPointF firstTouchPoint() const { return mFirstTouchPoint; }
    void setFirstTouchPoint(const QPointF &point) { mFirstTouchPoint = point; }
    qint32 eArrowType() const { return mEArrowType; }

    // "zeviRevoz/recorders" in the documents folder.
    static QString recordsPath();
    // The file's size, -1 when there is no such file.
    static qint32 getFileSize(const QString &path);
    void createTimer();
    void destroyTimer();
    bool hasTimer() const { return mTimer != nullptr; }

    // The bar's handlers: the recording ones do nothing.
    void beginRecord() {}
    void recordFinished() {}
    void playSoundTouch() {}
    void playPcm() {}
    void StartconvertPcmToMp3(const QString &pcmFile, const QString &mp3FileName) { Q_UNUSED(pcmFile) Q_UNUSED(mp3FileName) }
    void onClickVoiceButton() {}
    void onClickArrowButton() {}
    void updateRecord() {}
    void finishedRecord();
    // The finger at the point (in the screen's coordinates): more than 50 up from where the hold
    // began cancels the recording and deletes its files.
    void mayCancelRecord(const QPointF &point);

protected:
    // Follows the finger on the voice button while it is held.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *mScreen;
    QPushButton *mArrowButton = nullptr;
    QPushButton *mVoiceButton = nullptr;
    QPointer<QWidget> mBgView;
    QZ_Timer *mTimer = nullptr;
    QString mRecoderCopyName;
    QPointF mFirstTouchPoint;
    qint32 mEArrowType = 0;
    bool mIsCanceling = false;
};
