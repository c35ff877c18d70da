#pragma once

#include "QZ_TapRow.h"

#include <QRectF>
#include <QVariantMap>

class QLabel;
class QZ_SwipeDeleteRow;

// One notice of the list: its read dot, "functionName" as the title, the time, and "content"
// (else "title") in up to three lines. A tap opens it, a swipe to the left offers "删除".
class QZ_PushMsgTableViewCell : public QZ_TapRow {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 70;

    explicit QZ_PushMsgTableViewCell(QWidget *parent = nullptr);

    void setMessage(const QVariantMap &record);
    // "yyyy-MM-dd HH:mm:ss" of a time in milliseconds, the milliseconds dropped.
    static QString dateText(const QVariant &operationTime);

    QLabel *mTitleLbael() const { return mTitle; }
    QLabel *mDateLabel() const { return mDate; }
    QLabel *mContentLabel() const { return mContent; }
    bool showsRead() const { return mRead; }
    QZ_SwipeDeleteRow *swipe() const { return mSwipe; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The title and the content as one block in the row's middle, as tall as the content's lines.
    void placeTexts();

    QLabel *mTitle;
    QLabel *mDate;
    QLabel *mContent;
    QLabel *mArrow;
    QZ_SwipeDeleteRow *mSwipe;
    bool mRead = false;
    QRectF mDot;
};
