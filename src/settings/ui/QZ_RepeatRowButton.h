#pragma once

#include <QPushButton>

class QLabel;

// The weekday row of a schedule screen: "重复时间:", the repeat text of a Monday-first mask
// (right-aligned, shrinking to fit) and the arrow; the whole row is one button.
class QZ_RepeatRowButton : public QPushButton {
    Q_OBJECT
public:
    explicit QZ_RepeatRowButton(QWidget *parent = nullptr);

    QLabel *repeatLabel() const { return mRepeatLabel; }
    void showMask(const QString &mask);

private:
    QLabel *mRepeatLabel = nullptr;
};
