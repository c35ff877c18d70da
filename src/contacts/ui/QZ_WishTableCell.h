#pragma once

#include "QZ_TapRow.h"

class QLabel;

// What both wish rows share, 108 points high: the read mark, the watch's name on its blue tag,
// the title after it, the head picture and the line at the bottom.
class QZ_WishTableCell : public QZ_TapRow {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 108;

    explicit QZ_WishTableCell(int contentWidth, QWidget *parent = nullptr);

    QWidget *mReadMarkView() const { return mReadMarkView_; }
    QLabel *mHeadImgview() const { return mHeadImgview_; }
    QLabel *nameLabel() const { return mNameLabel; }
    QLabel *titleLabel() const { return mTitleLabel; }
    void setReadMarkColor(const QColor &color);
    QColor readMarkColor() const { return mReadColor; }

protected:
    // The name tag as wide as the name, the title right after it.
    void fillNameAndTitle(const QString &name, const QString &title);

private:
    QWidget *mReadMarkView_;
    QLabel *mNameLabel;
    QLabel *mTitleLabel;
    QLabel *mHeadImgview_;
    QColor mReadColor;
};
