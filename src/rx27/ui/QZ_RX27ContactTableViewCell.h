#pragma once

#include "QZ_BlueBuddyTableViewCell.h"

#include "QZ_RX27Id.h"

class QPushButton;

// The second family's contact row, also the plan list's: the friend row's badge and name, a delete
// button at the right end and the entry's type icon left of it. Its users fill it; a tap on the
// row (not on the button) reports tapped().
class QZ_RX27ContactTableViewCell : public QZ_BlueBuddyTableViewCell {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 50;
    static constexpr int kDeleteSide = 50;
    static constexpr int kTypeSide = 23;

    explicit QZ_RX27ContactTableViewCell(const QSize &contentSize, QWidget *parent = nullptr);

    QPushButton *mDeleteBtn() const { return mDeleteBtn_; }
    QLabel *mTypeImgview() const { return mTypeImgview_; }

    // Fills the badge and name label for the name; an empty name leaves both blank on a clear badge.
    void showName(const QString &name, const QString &nameText, const QZ_RX27Id &id);
    // The icon of relation type 1 (app user), 2 (friend) or 3 (phone contact); none for another.
    void showType(int relationshipType);
    // The badge colour an id picks: its last decimal digit, taken without its sign, modulo 4 into
    // green, blue, yellow and red; an id that is no whole number counts as 0.
    static QColor badgeColorOf(const QZ_RX27Id &id);

private:
    QPushButton *mDeleteBtn_;
    QLabel *mTypeImgview_;
};
