#pragma once

#include "QZ_WishTableCell.h"

// A text wish: the common parts and up to three lines of the wish.
class QZ_WishTextTableCell : public QZ_WishTableCell {
    Q_OBJECT
public:
    explicit QZ_WishTextTableCell(int contentWidth, QWidget *parent = nullptr);

    void fillContentWithNameWithTitleWithDetail(const QString &name, const QString &title, const QString &detail);
    QLabel *detailLabel() const { return mDetailLabel; }

private:
    QLabel *mDetailLabel;
};
