#pragma once

#include "QZ_HomeSchoolNearbySearch.h"

#include <QWidget>

class QLabel;
class QScrollArea;
class QZ_NewHomeSchoolAddressInfoPageAroundTableViewCell;

// The place pages' list of nearby places: a white 50-point header with its title between two
// lines, and under it one row per place, scrolling. A tap on a row tells which place.
class QZ_HomeSchoolAroundTableView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeaderHeight = 50;

    explicit QZ_HomeSchoolAroundTableView(QWidget *parent = nullptr);

    void setHeaderText(const QString &text);
    void setPlaces(const QList<QZ_HomeSchoolNearbyPlace> &places);

    QLabel *headerLabel() const { return mHeader; }
    QScrollArea *scrollArea() const { return mScroll; }
    const QList<QZ_NewHomeSchoolAddressInfoPageAroundTableViewCell *> &rows() const { return mRows; }

signals:
    void placeTapped(const QZ_HomeSchoolNearbyPlace &place);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutViews();

    QWidget *mHeaderView;
    QLabel *mHeader;
    QLabel *mHeaderTop;
    QLabel *mHeaderFoot;
    QScrollArea *mScroll;
    QList<QZ_NewHomeSchoolAddressInfoPageAroundTableViewCell *> mRows;
    QList<QZ_HomeSchoolNearbyPlace> mPlaces;
};
