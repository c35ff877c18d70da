#pragma once

#include "QZ_RX27MessageOps.h"

#include <QWidget>

class QLabel;

// A message's row, 95 points high: the date pill (white on blue, rounded) above up to two lines
// of the message in grey. A row shows no selection and takes no tap: presses go on to the list,
// which scrolls by them.
class QZ_RX27MsgTableViewCell : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 95;
    // The pill's text is cut to the date and time of day.
    static constexpr int kDateLength = 19;

    explicit QZ_RX27MsgTableViewCell(QWidget *parent = nullptr);

    QLabel *mDateLabel() const { return mDateLabel_; }
    QLabel *mContentLabel() const { return mContentLabel_; }

    void showMessage(const QZ_RX27Message &message);

protected:
    void resizeEvent(QResizeEvent *event) override;
    // Places the pill and the text; called again when the shown text changes.
    virtual void layoutContents();
    // The pill's width unless its text needs more; the rows that derive from this one keep a
    // shorter pill.
    virtual int dateLabelWidth() const { return 170; }

private:
    QLabel *mDateLabel_;
    QLabel *mContentLabel_;
};
