#pragma once

#include "QZ_TapRow.h"

class QLabel;
class QPushButton;

// A habit's row, 60 points high: its number on a blue badge at the left edge, its name, and a
// delete button at the right edge that only an editable category shows. A tap on the row (not on
// the button) reports tapped(). The list fills it again for each habit it comes to show.
class QZ_RX27HabitSubTableViewCell : public QZ_TapRow {
    Q_OBJECT
public:
    static constexpr int kHeight = 60;

    explicit QZ_RX27HabitSubTableViewCell(QWidget *parent = nullptr);

    void showHabit(int number, const QString &name, bool deletable);

    QLabel *mIndexLabel() const { return mIndexLabel_; }
    QLabel *mNameLabel() const { return mNameLabel_; }
    QPushButton *mDeleteBtn() const { return mDeleteBtn_; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // The name gives way to the delete button where it shows.
    void layoutContents();

    QLabel *mIndexLabel_;
    QLabel *mNameLabel_;
    QPushButton *mDeleteBtn_;
};
