#pragma once

#include <QObject>

class QPushButton;
class QZ_Timer;

// The get-code button's rest after a code was sent: grey and untouchable for 60 s, reading "60s",
// "59s" … "1s", then ready again ("点击获取验证码" on the accent blue). The ticks run on
// QZ_Timing's time. The account screens that ask for an SMS code share it.
class QZ_CodeButtonCountdown : public QObject {
    Q_OBJECT
public:
    static constexpr int kSeconds = 60;

    // Owned by the button; shows it ready.
    explicit QZ_CodeButtonCountdown(QPushButton *button);

    void start();
    // Back to ready at once (the screen is left).
    void stop();
    bool isCounting() const;
    int secondsLeft() const { return mSecondsLeft; }

private:
    void countDownAction();
    void showReady();

    QPushButton *mButton;
    QZ_Timer *mVerifyTimer;
    int mSecondsLeft = kSeconds;
};
