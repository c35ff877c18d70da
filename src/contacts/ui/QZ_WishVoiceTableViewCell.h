#pragma once

#include "QZ_WishTableCell.h"

class QZ_GifView;

// A voice wish: the common parts and the voice bubble, whose still play icon gives way to the
// animated one while the wish plays.
class QZ_WishVoiceTableViewCell : public QZ_WishTableCell {
    Q_OBJECT
public:
    explicit QZ_WishVoiceTableViewCell(int contentWidth, QWidget *parent = nullptr);

    void fillContentWithNameWithTitle(const QString &name, const QString &title);
    void playVoiceStreamUrl();
    void stopVoicePlay();
    bool isPlaying() const;
    QLabel *bubble() const { return mBubble; }
    QLabel *playIcon() const { return mPlayIcon; }

private:
    QLabel *mBubble;
    QLabel *mPlayIcon;
    QZ_GifView *mPlaying = nullptr;
};
