#pragma once

#include <QWidget>

#include <memory>

class QZ_AudioFilePlayer;

class BTCloudViewDelegate {
public:
    virtual ~BTCloudViewDelegate() = default;
    virtual void onCloudClosed() = 0;
    virtual void onCloudOpened() = 0;
};

// The clouds that open a game: three clouds drift in over the screen (cloudClose) and out again
// (cloudOpen), each move 0.5 s with the whoosh of the module's sound, on a player of its own at
// full level beside the game's music and tips.
class BTCloudView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMoveMsecs = 500;
    static inline const QString kSound = QStringLiteral("miao_switch_background.wav");

    explicit BTCloudView(QWidget *parent = nullptr);
    ~BTCloudView() override;

    void cloudClose();
    void cloudOpen();
    void setOpenedPos();
    void setClosedPos();
    // A view of the frame holding the cloud picture turned by the angle.
    static QWidget *cloudViewWithFrame(const QRect &frame, double angle, QWidget *parent);
    void btPlayAudio();
    // Clouds called off take their whoosh with them.
    void stopAudio();

    // Not owned.
    void setBtDelegate(BTCloudViewDelegate *delegate) { mDelegate = delegate; }
    QWidget *upCloud() const { return mUpCloud; }
    QWidget *leftCloud() const { return mLeftCloud; }
    QWidget *rightCloud() const { return mRightCloud; }

private:
    struct Places {
        QRect up, left, right;
    };
    Places openedPlaces() const;
    Places closedPlaces() const;
    void place(const Places &places);
    void drift(const Places &from, const Places &to, void (BTCloudViewDelegate::*told)());

    QWidget *mUpCloud;
    QWidget *mLeftCloud;
    QWidget *mRightCloud;
    BTCloudViewDelegate *mDelegate = nullptr;
    std::unique_ptr<QZ_AudioFilePlayer> mAudioPlayer;
};
