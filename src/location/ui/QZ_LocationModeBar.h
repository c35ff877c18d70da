#pragma once

#include <QList>
#include <QWidget>

class QPushButton;

// The three mode buttons at the foot of the live location map: the current watch, the phone and
// all watches. A tap does not toggle its button: the mode it asks for decides the selection.
class QZ_LocationModeBar : public QWidget {
    Q_OBJECT
public:
    enum Mode { WatchMode = 1001, PhoneMode = 1002, AllMode = 1003 };
    static constexpr int kWidth = 150;
    static constexpr int kHeight = 40;

    explicit QZ_LocationModeBar(QWidget *parent);

    // Listed all, watch, phone.
    QList<QPushButton *> mLocTypeBtnArr() const { return mModeButtons; }
    // The selected button's mode; 0 when none is.
    int selectedMode() const;
    void resetBtnSelectedWithBtn(QPushButton *button);

signals:
    void modeTapped(QPushButton *button, int mode);

private:
    QList<QPushButton *> mModeButtons;
};
