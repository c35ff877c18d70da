#include "BTMachineBaseTableViewController.h"

#include "QZ_TouchScrolling.h"
#include "QZ_WebImageLoader.h"

#include <QHeaderView>
#include <QLabel>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTableWidget>
#include <utility>

namespace {
const QString kCellIdentifier = QStringLiteral("Cell");
constexpr int kBottomGap = 2;
} // namespace

BTMachineBaseTableViewController::BTMachineBaseTableViewController(QWidget *parent)
    : BTMachineBaseViewController(parent)
{
}

BTMachineBaseTableViewController::~BTMachineBaseTableViewController()
{
    // A list that goes mid-drag lets the other screens' pictures come again.
    if (mSuspendedImages)
        QZ_WebImageLoader::setQueueSuspended(false);
    // The gesture's recognizer is registered for each grab, and freed only when let go.
    if (mTableView)
        QScroller::ungrabGesture(mTableView->viewport());
}

void BTMachineBaseTableViewController::viewDidLoad()
{
    BTMachineBaseViewController::viewDidLoad();
    mTableView = new QTableWidget(0, 1, this);
    mTableView->setObjectName(QStringLiteral("BTMachineTable"));
    mTableView->setGeometry(0, 0, width(), qMax(0, height() - kBottomGap));
    mTableView->horizontalHeader()->hide();
    mTableView->verticalHeader()->hide();
    mTableView->horizontalHeader()->setStretchLastSection(true);
    mTableView->setShowGrid(false);
    mTableView->setFrameShape(QFrame::NoFrame);
    mTableView->setSelectionMode(QAbstractItemView::SingleSelection);
    mTableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mTableView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    mTableView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mTableView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mTableView->setStyleSheet(QStringLiteral("QTableWidget { background: rgb(238, 238, 238); border: none; }"));
    // Dragged by a finger (or the mouse standing in for one), gliding on after a flick.
    QZ_TouchScrolling::enable(mTableView);
    connect(QScroller::scroller(mTableView->viewport()), &QScroller::stateChanged, this,
            &BTMachineBaseTableViewController::scrollerStateChanged);
    // The header and a row without a cell (room below the rows) are nothing to select.
    connect(mTableView, &QTableWidget::cellClicked, this, [this](int row) {
        if (row >= headerRows() && mTableView->cellWidget(row, 0))
            rowSelected(row - headerRows());
    });
    connect(mTableView->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { scrollViewDidScroll(); });
}

void BTMachineBaseTableViewController::viewWillDisappear()
{
    BTMachineBaseViewController::viewWillDisappear();
    if (mTableView)
        QScroller::scroller(mTableView->viewport())->stop();
}

void BTMachineBaseTableViewController::resizeEvent(QResizeEvent *event)
{
    BTMachineBaseViewController::resizeEvent(event);
    if (mTableView)
        mTableView->setGeometry(0, 0, width(), qMax(0, height() - kBottomGap));
}

void BTMachineBaseTableViewController::scrollerStateChanged(QScroller::State state)
{
    const bool wasDragging = std::exchange(mDragging, state == QScroller::Dragging);
    if (wasDragging && !mDragging)
        scrollViewDidEndDragging(state == QScroller::Scrolling);
    // Suspended from the drag's start until the list rests again.
    const bool moving = state == QScroller::Dragging || state == QScroller::Scrolling;
    if (moving == mSuspendedImages)
        return;
    mSuspendedImages = moving;
    QZ_WebImageLoader::setQueueSuspended(moving);
}

void BTMachineBaseTableViewController::setItemArray(const QVariantList &items)
{
    mItemArray = items;
    reloadData();
}

QVariant BTMachineBaseTableViewController::objectAtIndexPath(int row) const
{
    return row >= 0 && row < mItemArray.size() ? mItemArray.at(row) : QVariant();
}

int BTMachineBaseTableViewController::tagOf(const QWidget *cell)
{
    return cell ? cell->property(kTagProperty).toInt() : 0;
}

QWidget *BTMachineBaseTableViewController::tableViewCellForRowAtIndexPath(int row, const QString &cellIdentifier)
{
    Q_UNUSED(row)
    auto *cell = new QLabel;
    cell->setObjectName(cellIdentifier);
    return cell;
}

void BTMachineBaseTableViewController::updateTableViewCellAtIndexPath(QWidget *cell, int row)
{
    int tag = row == 0 ? 100 : row == 1 ? 200 : row == 2 ? 300 : 400;
    if (row == mItemArray.size() - 1)
        tag = kTagOfLastRow;
    cell->setProperty(kTagProperty, tag);
    updateTableViewCellWithObject(cell, objectAtIndexPath(row));
}

void BTMachineBaseTableViewController::setTableHeaderView(QWidget *header)
{
    if (mTableHeaderView == header)
        return;
    takeBackTableHeader();
    mTableHeaderView = header;
    if (!mTableView)
        return;
    if (header && !mHeaderRow)
        mTableView->insertRow(0);
    else if (!header && mHeaderRow)
        mTableView->removeRow(0);
    mHeaderRow = false;
    placeTableHeader();
}

// The table deletes the cells it clears or replaces: the header leaves its row's cell first.
void BTMachineBaseTableViewController::takeBackTableHeader()
{
    if (mTableHeaderView && mTableHeaderView->parentWidget() != this) {
        mTableHeaderView->hide();
        mTableHeaderView->setParent(this);
    }
}

// In a cell of its own so that the table moves it with the rows, as far as they go.
void BTMachineBaseTableViewController::placeTableHeader()
{
    if (!mTableView || !mTableHeaderView)
        return;
    auto *cell = new QWidget;
    mTableHeaderView->setParent(cell);
    mTableHeaderView->move(0, 0);
    mTableHeaderView->show();
    mTableView->setCellWidget(0, 0, cell);
    mTableView->setRowHeight(0, mTableHeaderView->height());
    mHeaderRow = true;
}

void BTMachineBaseTableViewController::reloadData()
{
    if (!mTableView)
        return;
    takeBackTableHeader();
    mTableView->clearContents();
    mHeaderRow = false;
    mTableView->setRowCount(int(mItemArray.size()) + (mTableHeaderView ? 1 : 0));
    placeTableHeader();
    for (int row = 0; row < mItemArray.size(); ++row) {
        QWidget *cell = tableViewCellForRowAtIndexPath(row, kCellIdentifier);
        cell->setAutoFillBackground(true);
        QPalette palette = cell->palette();
        palette.setColor(QPalette::Window, QColor(238, 238, 238));
        cell->setPalette(palette);
        // Taps reach the row.
        cell->setAttribute(Qt::WA_TransparentForMouseEvents);
        updateTableViewCellAtIndexPath(cell, row);
        mTableView->setCellWidget(tableRowOf(row), 0, cell);
        mTableView->setRowHeight(tableRowOf(row), heightForRowAtIndexPath(row));
    }
}

void BTMachineBaseTableViewController::rowSelected(int row)
{
    didSelectedAtObject(objectAtIndexPath(row));
    mTableView->clearSelection();
}
