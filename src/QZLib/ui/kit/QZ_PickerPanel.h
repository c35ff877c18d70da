#pragma once

#include <QColor>
#include <QDate>
#include <QList>
#include <QStringList>
#include <QTime>
#include <QWidget>

class QPushButton;
class QPropertyAnimation;
class QZ_PickerWheel;

// Size: one panel because the list, date and time forms share the one slide, backdrop and set of wheels; each
// form is a few lines on top of them.
// The kit's one sliding picker panel: a list of rows in one or more columns, a date, or a time of
// day (hours and minutes). The panel is as wide as its screen and waits just below the screen's
// visible bottom edge until it slides up; the picker stands at its bottom with a thin line along
// its top edge, and the area above the picker is a backdrop that can dim the screen. It keeps the
// screen's width when the screen is laid out or resized.
class QZ_PickerPanel : public QWidget {
    Q_OBJECT
public:
    enum class Form { List, Date, Time };
    // The slide's length unless the user of the panel gives its own.
    static constexpr qint64 kSlideMsecs = 500;

    QZ_PickerPanel(Form form, int pickerHeight, int panelHeight, QWidget *screen);

    void setBackdropColor(const QColor &color);
    void setPickerColors(const QColor &background, const QColor &tint);
    void setTopLine(const QColor &color, qreal width);
    // A circular button at the picker's top right that asks to close the panel.
    void setCloseButton(const QString &imageName);
    void setClosesOnBackdropTap(bool closes) { mClosesOnBackdropTap = closes; }

    // List form.
    void setColumns(const QList<QStringList> &columns);
    void selectRow(int column, int row);
    int selectedRow(int column = 0) const;

    // Date form. Dates outside the range are moved to its nearest end.
    void setDateRange(const QDate &earliest, const QDate &latest);
    void setDate(const QDate &date);
    QDate date() const { return mDate; }

    // Time form. A null earliest or latest leaves that end open; times outside the range are
    // moved to its nearest end, whole minutes within it.
    void setTimeRange(const QTime &earliest, const QTime &latest);
    void setTime(const QTime &time);
    QTime time() const;

    void setSlideMsecs(qint64 msecs) { mSlideMsecs = msecs; }
    qint64 slideMsecs() const { return mSlideMsecs; }
    void slideUp();
    void slideDown();
    bool isUp() const { return mUp; }

    Form form() const { return mForm; }
    QWidget *pickerView() const { return mPickerView; }
    QList<QZ_PickerWheel *> wheels() const { return mWheels; }
    QPushButton *closeButton() const { return mCloseButton; }

signals:
    // The user turned the picker (the setters stay silent).
    void valueChanged();
    void slideUpFinished();
    void slideDownFinished();
    void closeRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void makeWheels(int count);
    void layoutWheels();
    QList<int> columnWidths(int available) const;
    void showDate();
    void dateWheelTurned();
    QTime clampedTime(const QTime &time) const;
    void slideTo(int top, bool up);
    int screenHeight() const;
    int pickerTop() const { return height() - mPickerHeight; }

    Form mForm;
    int mPickerHeight;
    QWidget *mPickerView;
    QList<QZ_PickerWheel *> mWheels;
    QWidget *mTopLine;
    QPushButton *mCloseButton = nullptr;
    QPropertyAnimation *mSlide = nullptr;
    qint64 mSlideMsecs = kSlideMsecs;
    QColor mBackdrop = Qt::transparent;
    QColor mTint = Qt::black;
    bool mClosesOnBackdropTap = false;
    bool mUp = false;
    QDate mEarliest = QDate(1900, 1, 1);
    QDate mLatest = QDate(2100, 12, 31);
    QDate mDate;
    QTime mEarliestTime;
    QTime mLatestTime;
};
