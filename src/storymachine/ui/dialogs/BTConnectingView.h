#pragma once

#include <QWidget>

class BTAlphaAnimView;
class BTFrameAnimView;
class QLabel;

// The waiting dialog's picture: phone and toy slide towards each other, the toy glows, and the
// Bluetooth rune blinks between them over "正在连接故事机". Built hidden; btConnecting starts it once.
class BTConnectingView : public QWidget {
    Q_OBJECT
public:
    explicit BTConnectingView(const QRect &frame, QWidget *parent = nullptr);
    ~BTConnectingView() override;

    void btConnecting();
    void btHideAllView();
    bool isConnecting() const { return mIsConnecting; }

    BTAlphaAnimView *vedeveve() const { return mVedeveve; }
    QLabel *phone() const { return mPhone; }
    QLabel *conLabel() const { return mConLabel; }
    QLabel *conLine() const { return mConLine; }
    BTFrameAnimView *btConnectingFrames() const { return mBtConnecting; }

private:
    BTAlphaAnimView *mVedeveve;
    QLabel *mPhone;
    QLabel *mConLabel;
    QLabel *mConLine;
    BTFrameAnimView *mBtConnecting;
    bool mIsConnecting = false;
};
