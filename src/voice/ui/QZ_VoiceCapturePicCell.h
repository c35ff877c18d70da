#pragma once

#include "QZ_ChatCellBase.h"

#include <QImage>

class QPushButton;
class QZ_CheckCaptureView;

// A snapshot or photo message: the picture of the photo folder on a square button (a placeholder
// when it cannot be read), the failure mark of state 4; a tap opens the picture in the viewer,
// whose delete removes the message of this row's watch and reloads the chat.
class QZ_VoiceCapturePicCell : public QZ_ChatCellBase {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 80;

    explicit QZ_VoiceCapturePicCell(QWidget *parent = nullptr);

    // The viewer now open, or nullptr.
    QZ_CheckCaptureView *clickBtnAction();
    QPushButton *photoButton() const { return mPhoto; }
    QLabel *failureMark() const { return mFailure; }

protected:
    void layoutMessage() override;
    QLocale dateLocale() const override { return QLocale(); }
    bool loadsCustomAvatar() const override { return false; }
    int portraitY() const override { return 15 + (65 - kPortraitSide) / 2; }

private:
    QImage photo() const;

    QPushButton *mPhoto;
    QLabel *mFailure;
};
