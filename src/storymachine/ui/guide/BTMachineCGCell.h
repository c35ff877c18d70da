#pragma once

#include "BTMaSStory.h"

#include <QWidget>

class QLabel;

// One story of a guide album: its name, its length ("时长03:05") and a mark that shows whether
// it waits or plays (1, 2) or rests (4, and 0 for a new row).
class BTMachineCGCell : public QWidget {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("BTMachineCGCell");

    explicit BTMachineCGCell(const QString &reuseIdentifier = kIdentifier, QWidget *parent = nullptr);
    ~BTMachineCGCell() override;

    // The row's height, 60 points on the module's scale.
    static int rowHeight();
    // "时长" and the length as MM:SS, or HH:MM:SS from an hour on.
    static QString timeFormatted(qint64 seconds);

    void drawCell();
    int audioState() const { return mAudioState; }
    void setAudioState(int state) { mAudioState = state; }
    const BTMaSStory &curMaSStory() const { return mCurMaSStory; }
    void setCurMaSStory(const BTMaSStory &story) { mCurMaSStory = story; }

    QLabel *titleLabel() const { return mTitleLabel; }
    QLabel *infoLabel() const { return mInfoLabel; }
    QLabel *playImageView() const { return mPlayImageView; }
    // The picture the play mark shows.
    QString playImageName() const { return mPlayImageName; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *mTitleLabel = nullptr;
    QLabel *mInfoLabel = nullptr;
    QLabel *mPlayImageView = nullptr;
    int mAudioState = 0;
    BTMaSStory mCurMaSStory;
    QString mPlayImageName;
};
