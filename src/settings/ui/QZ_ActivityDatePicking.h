#pragma once

#include <QDate>
#include <QObject>

class QPushButton;
class QWidget;
class QZ_PickerPanel;

// The activity page's date panel: a day of the loaded span, picked on the kit's sliding picker.
// The calendar button reads "确定" while the panel is up.
class QZ_ActivityDatePicking : public QObject {
    Q_OBJECT
public:
    static constexpr int kPickerHeight = 216;

    QZ_ActivityDatePicking(QPushButton *calendarButton, QWidget *page);

    bool isUp() const;
    // Up over the page, between the span's first day and today.
    void selectDateAction(const QDate &spanStart);
    // Down again; the day picked (now or before), for the page to show.
    QDate takePickedDate();
    QZ_PickerPanel *datePanel() const { return mDatePanel; }

private:
    void buildDatePanel();
    void datePickerValueChanged();
    void closeDatePanel();

    QPushButton *mCalendarBtn;
    QWidget *mPage;
    QZ_PickerPanel *mDatePanel = nullptr; // built on first use
    QDate mPickedDate;
};
