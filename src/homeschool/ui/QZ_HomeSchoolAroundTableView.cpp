/*
 * Shows a titled header above a scrolling column of place rows and reports taps. setPlaces matches
 * the number of row widgets to the new list and rewrites their names, while layoutViews does the
 * sizing for the constructor, for setPlaces and for resizes. Row i stands for place i, and a tap
 * looks that index up in the list held at that moment.
 */
#include "QZ_HomeSchoolAroundTableView.h"

#include "QZ_HomeSchoolCellParts.h"
#include "QZ_KeyWindow.h"
#include "QZ_NewHomeSchoolAddressInfoPageAroundTableViewCell.h"

#include <QLabel>
#include <QScrollArea>

namespace Parts = QZ_HomeSchoolCellParts;

// Members initialise in the order the header declares them, so mHeaderView must stay declared
// before the label and lines that take it as parent.
QZ_HomeSchoolAroundTableView::QZ_HomeSchoolAroundTableView(QWidget *parent)
    : QWidget(parent),
      mHeaderView(new QWidget(this)),
      mHeader(Parts::label(mHeaderView, 14)),
      mHeaderTop(Parts::line(mHeaderView)),
      mHeaderFoot(Parts::line(mHeaderView)),
      mScroll(new QScrollArea(this))
{
    mHeaderView->setObjectName(QStringLiteral("aroundTableHeader"));
    mHeaderView->setAttribute(Qt::WA_StyledBackground);
    mHeaderView->setStyleSheet(QStringLiteral("#aroundTableHeader { background: white; }"));
    mHeader->setObjectName(QStringLiteral("aroundHeaderLabel"));
    mScroll->setObjectName(QStringLiteral("aroundTableView"));
    mScroll->setFrameShape(QFrame::NoFrame);
    mScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area owns this widget but does not resize it by itself, so layoutViews has to set
    // its size.
    mScroll->setWidget(new QWidget);
    mScroll->widget()->setObjectName(QStringLiteral("aroundTableContent"));
    mScroll->widget()->setStyleSheet(QStringLiteral("#aroundTableContent { background: white; }"));
    layoutViews();
}

void QZ_HomeSchoolAroundTableView::setHeaderText(const QString &text)
{
    mHeader->setText(text);
}

void QZ_HomeSchoolAroundTableView::setPlaces(const QList<QZ_HomeSchoolNearbyPlace> &places)
{
    mPlaces = places;
    // Rows are kept and reused: a new answer only changes their names.
    while (mRows.size() > mPlaces.size())
        delete mRows.takeLast();
    QWidget *content = mScroll->widget();
    while (mRows.size() < mPlaces.size()) {
        // Rows come and go only at the end, so the captured index stays right for the row's whole
        // life: the third row has index 2 and sits at twice kRowHeight.
        const int index = int(mRows.size());
        auto *row = new QZ_NewHomeSchoolAddressInfoPageAroundTableViewCell(content);
        row->setObjectName(QStringLiteral("HomeSchoolAddressInfoPageAroundTableView"));
        row->move(0, index * QZ_NewHomeSchoolAddressInfoPageAroundTableViewCell::kRowHeight);
        connect(row, &QZ_NewHomeSchoolAddressInfoPageAroundTableViewCell::tapped, this, [this, index] {
            if (index < mPlaces.size())
                emit placeTapped(mPlaces.at(index));
        });
        // A child added to a parent already on screen stays hidden until it is shown.
        row->show();
        mRows << row;
    }
    for (int i = 0; i < mRows.size(); ++i)
        mRows.at(i)->titleLabel()->setText(mPlaces.at(i).name);
    layoutViews();
}

void QZ_HomeSchoolAroundTableView::layoutViews()
{
    const int width = std::max(this->width(), 1);
    mHeaderView->setGeometry(0, 0, width, kHeaderHeight);
    mHeaderTop->setGeometry(0, 0, width, 1);
    mHeader->setGeometry(10, 0, width - 20, kHeaderHeight);
    mHeaderFoot->setGeometry(0, kHeaderHeight - 1, width, 1);
    mScroll->setGeometry(0, kHeaderHeight, width, std::max(0, height() - kHeaderHeight));
    // The content is as wide as the screen, whatever the width of this view, and has height 0
    // without rows.
    mScroll->widget()->resize(QZ_KeyWindow::screenSize().width(),
                              int(mRows.size()) * QZ_NewHomeSchoolAddressInfoPageAroundTableViewCell::kRowHeight);
}

void QZ_HomeSchoolAroundTableView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutViews();
}
