#pragma once

#include "QZ_CapturePopBase.h"

class QPushButton;

// The hint before the phone asks a watch for a snapshot: "亲,手表端静止时拍照更清晰", with the
// box "不再弹出此消息" whose every toggle is stored at once under "popCapturePrompt", and "知道了",
// which closes the hint and tells the owner (the snapshot request follows).
class QZ_TellCpatureView : public QZ_CapturePopBase {
    Q_OBJECT
public:
    static constexpr char kPromptKey[] = "popCapturePrompt";

    explicit QZ_TellCpatureView(QWidget *parent = nullptr);

    void checkBtnAction();
    void closeAction();

    QPushButton *checkButton() const { return mCheck; }
    QPushButton *closeButton() const { return mClose; }

signals:
    void tellCpatureViewClose(QZ_TellCpatureView *view);

private:
    QPushButton *mCheck;
    QPushButton *mClose;
};
