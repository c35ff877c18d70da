#pragma once

#include <QLabel>
#include <QPushButton>
#include <QWidget>

class QZ_SettingSwitch;

// A row of the silent-period and alarm lists: one time button, or a start and an end button with
// an arrow between them, the on/off switch at the right edge and, when the row has one, a second
// line under a thin separator with the repeat days, which is one transparent button. A leftward
// swipe over the row asks for its delete button.
class QZ_ScheduleRowCell : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTimeLineHeight = 50;
    static constexpr int kWeekLineHeight = 30;

    QZ_ScheduleRowCell(bool withEndTime, bool withWeekLine, QWidget *parent = nullptr);

    QPushButton *startButton() const { return mStartBtn; }
    QPushButton *endButton() const { return mEndBtn; } // nullptr in a row of one time
    QZ_SettingSwitch *enableSwitch() const { return mEnableSwitch; }
    QPushButton *repeatButton() const { return mRepeatTimeBtn; }
    QLabel *repeatLabel() const { return mWeekRepeatLabel; }
    QPushButton *deleteButton() const { return mDeleteBtn; }

    // Wire times ("0800") shown as "08:00".
    void setTimes(const QString &start, const QString &end = {});
    void setRepeatText(const QString &text);
    void setWeekLineShown(bool shown);
    void setDeleteShown(bool shown);

signals:
    void swipedOpen();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QPushButton *mStartBtn = nullptr;
    QPushButton *mEndBtn = nullptr;
    QLabel *mArrow = nullptr;
    QZ_SettingSwitch *mEnableSwitch = nullptr;
    QWidget *mWeekBackView = nullptr;
    QLabel *mWeekRepeatLabel = nullptr;
    QPushButton *mRepeatTimeBtn = nullptr;
    QPushButton *mDeleteBtn = nullptr;
    int mPressX = -1;
};
