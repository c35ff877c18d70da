#pragma once

#include "QZ_TapRow.h"

class QLabel;
class QZ_SwipeDeleteRow;

// A friend row: a round badge with the name's last character, then the name. A tap reports
// tapped(); a swipe to the left offers "删除". The second family's contact cell derives from it.
class QZ_BlueBuddyTableViewCell : public QZ_TapRow {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 44;

    explicit QZ_BlueBuddyTableViewCell(const QSize &contentSize, QWidget *parent = nullptr);

    // The badge's letter: the name's last character as a reader sees it, never half of one.
    static QString badgeLetterOf(const QString &name);

    QLabel *mAbnameLabel() const { return mAbnameLabel_; }
    void setMAbnameLabel(QLabel *label) { mAbnameLabel_ = label; }
    QLabel *mNicknameLabel() const { return mNicknameLabel_; }
    void setMNicknameLabel(QLabel *label) { mNicknameLabel_ = label; }
    QZ_SwipeDeleteRow *swipe() const { return mSwipe; }
    // The badge's colour.
    void setBadgeColor(const QColor &color);
    QColor badgeColor() const { return mBadgeColor; }

private:
    QLabel *mAbnameLabel_;
    QLabel *mNicknameLabel_;
    QZ_SwipeDeleteRow *mSwipe;
    QColor mBadgeColor;
};
