/*
 * Puts a scrolling list together from an optional header row, the subclass's rows and an optional
 * blank row at the end. The list view asks for them through the callbacks of rowSource(); its
 * positions count the header while the hooks' row numbers do not, and headerRows() is the offset
 * between the two. New objects, a new header and a new footer room end in reloadData(), which does
 * nothing before viewDidLoad() has made the list. Taps come in through the viewport's event filter
 * and drags through the scroller's states; both share mPressedRow, so that a drag cancels a tap.
 */
#include "BTMachineBaseTableViewController.h"

#include "QZ_AppColors.h"
#include "QZ_TouchScrolling.h"
#include "QZ_WebImageLoader.h"

#include <QLabel>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <utility>

namespace {
const QString kCellIdentifier = QStringLiteral("Cell");
// Left free under the list: a screen 480 high gets a list 478 high, and qMax() keeps the height at
// 0 for a screen lower than the gap.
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
    mTableView = new QZ_RecycledRowList(this);
    mTableView->setObjectName(QStringLiteral("BTMachineTable"));
    mTableView->setGeometry(0, 0, width(), qMax(0, height() - kBottomGap));
    mTableView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A wheel's notch moves three steps: 60 points.
    mTableView->verticalScrollBar()->setSingleStep(20);
    // The rule names the list by its object name, so the cells inside do not take over its
    // background and border; the name and the selector have to change together.
    mTableView->setStyleSheet(QStringLiteral("#BTMachineTable { background: %1; border: none; }")
        .arg(QZ_AppColors::kStoryGround.name()));
    mTableView->setDataSource(rowSource());
    // Dragged by a finger (or the mouse standing in for one), gliding on after a flick.
    QZ_TouchScrolling::enable(mTableView);
    // QScroller keeps one scroller for each widget, so this call and the one in
    // viewWillDisappear() reach the same object.
    connect(QScroller::scroller(mTableView->viewport()), &QScroller::stateChanged, this,
            &BTMachineBaseTableViewController::scrollerStateChanged);
    // The cells let presses through to the list, which knows the row under them.
    mTableView->viewport()->installEventFilter(this);
    connect(mTableView->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { scrollViewDidScroll(); });
}

QZ_RecycledRowList::DataSource BTMachineBaseTableViewController::rowSource()
{
    QZ_RecycledRowList::DataSource source;
    // With a header, 5 rows and a footer room of 40 this gives 7: position 0 is the header, 1 to 5
    // are rows 0 to 4, and 6 is the room.
    source.rowCount = [this] { return headerRows() + numberOfRows() + (mFooterRoom > 0 ? 1 : 0); };
    source.kindOf = [this](int at) {
        if (at < headerRows())
            return int(kHeaderKind);
        const int row = at - headerRows();
        return row < numberOfRows() ? kindOfRow(row) : int(kRoomKind);
    };
    source.rowHeight = [this](int at) {
        // The header's present height is read each time; a header deleted elsewhere leaves a row
        // of height 0 until the next reload.
        if (at < headerRows())
            return mTableHeaderView ? mTableHeaderView->height() : 0;
        const int row = at - headerRows();
        return row < numberOfRows() ? heightForRowAtIndexPath(row) : mFooterRoom;
    };
    source.makeCell = [this](int kind, QWidget *parent) -> QWidget * {
        // The subclass is asked only for its own kinds, from 0 up; the header's and the room's
        // cells are plain widgets.
        QWidget *cell = kind >= 0 ? tableViewCellOfKind(kind) : new QWidget;
        cell->setParent(parent);
        if (kind != kRoomKind) {
            // Without this the palette's window colour would not be painted. The room's cell stays
            // unfilled, so the list's own ground shows there.
            cell->setAutoFillBackground(true);
            QPalette palette = cell->palette();
            palette.setColor(QPalette::Window, QZ_AppColors::kStoryGround);
            cell->setPalette(palette);
        }
        // Taps reach the list.
        cell->setAttribute(Qt::WA_TransparentForMouseEvents);
        return cell;
    };
    source.fillCell = [this](QWidget *cell, int at) {
        if (at < headerRows()) {
            // The header lives in its row's cell while shown, so that it moves with the rows.
            if (mTableHeaderView) {
                // Changing the parent hides a widget, hence the show() below.
                mTableHeaderView->setParent(cell);
                mTableHeaderView->move(0, 0);
                mTableHeaderView->show();
            }
            return;
        }
        const int row = at - headerRows();
        if (row < numberOfRows())
            fillCell(cell, row);
    };
    return source;
}

void BTMachineBaseTableViewController::viewWillDisappear()
{
    BTMachineBaseViewController::viewWillDisappear();
    // Stopping a moving scroller makes it inactive, which reaches scrollerStateChanged() and lets
    // the picture downloads go on while the screen is away.
    if (mTableView)
        QScroller::scroller(mTableView->viewport())->stop();
}

void BTMachineBaseTableViewController::resizeEvent(QResizeEvent *event)
{
    BTMachineBaseViewController::resizeEvent(event);
    if (mTableView)
        mTableView->setGeometry(0, 0, width(), qMax(0, height() - kBottomGap));
}

// Remembers the row under a left press and selects it if the left button is released over the same
// row. With a header, a tap on list position 3 calls rowSelected(2).
bool BTMachineBaseTableViewController::eventFilter(QObject *watched, QEvent *event)
{
    if (!mTableView || watched != mTableView->viewport())
        return BTMachineBaseViewController::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress) {
        const auto *press = static_cast<QMouseEvent *>(event);
        // A press of another button forgets the row, so its release selects nothing.
        mPressedRow = press->button() == Qt::LeftButton ? mTableView->rowAt(qRound(press->position().y())) : -1;
    } else if (event->type() == QEvent::MouseButtonRelease && mPressedRow >= 0) {
        const auto *release = static_cast<QMouseEvent *>(event);
        // Forgotten before rowSelected() runs, so that a hook which reloads or leaves finds no old
        // press.
        const int row = std::exchange(mPressedRow, -1);
        // The header and the footer's room are nothing to select.
        if (release->button() == Qt::LeftButton && mTableView->rowAt(qRound(release->position().y())) == row
            && row >= headerRows() && row - headerRows() < numberOfRows())
            rowSelected(row - headerRows());
    }
    // The events go on to the viewport, since scrolling needs them as well.
    return false;
}

void BTMachineBaseTableViewController::scrollerStateChanged(QScroller::State state)
{
    // A press that became a drag selects nothing.
    if (state == QScroller::Dragging)
        mPressedRow = -1;
    // Leaving Dragging for Scrolling reports an end with a glide (true), leaving it for another
    // state one without (false).
    const bool wasDragging = std::exchange(mDragging, state == QScroller::Dragging);
    if (wasDragging && !mDragging)
        scrollViewDidEndDragging(state == QScroller::Scrolling);
    // Suspended from the drag's start until the list rests again.
    const bool moving = state == QScroller::Dragging || state == QScroller::Scrolling;
    // Only a change gets through: going from drag to glide keeps the queue suspended without a
    // second call. The flag also tells the destructor whether it has to resume the queue.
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
    // A null cell, or one not tagged yet, gives 0.
    return cell ? cell->property(kTagProperty).toInt() : 0;
}

QWidget *BTMachineBaseTableViewController::tableViewCellOfKind(int kind)
{
    Q_UNUSED(kind)
    auto *cell = new QLabel;
    cell->setObjectName(kCellIdentifier);
    return cell;
}

void BTMachineBaseTableViewController::updateTableViewCellAtIndexPath(QWidget *cell, int row)
{
    // The last object's tag wins over the place: of two objects, row 0 gets 100 and row 1 gets
    // 500, and a single object gets 500.
    int tag = row == 0 ? 100 : row == 1 ? 200 : row == 2 ? 300 : 400;
    if (row == mItemArray.size() - 1)
        tag = kTagOfLastRow;
    // Set before the hook runs, so that the hook can already read it with tagOf().
    cell->setProperty(kTagProperty, tag);
    updateTableViewCellWithObject(cell, objectAtIndexPath(row));
}

void BTMachineBaseTableViewController::setTableHeaderView(QWidget *header)
{
    if (mTableHeaderView == header)
        return;
    // Has to come before the pointer changes, or the old header would stay behind in its cell. The
    // old view is not deleted; it ends as a hidden child of the screen.
    takeBackTableHeader();
    mTableHeaderView = header;
    reloadData();
}

// The list reuses the header's cell: the header leaves it while no row shows it.
void BTMachineBaseTableViewController::takeBackTableHeader()
{
    if (mTableHeaderView && mTableHeaderView->parentWidget() != this) {
        mTableHeaderView->hide();
        mTableHeaderView->setParent(this);
    }
}

void BTMachineBaseTableViewController::setFooterRoom(int height)
{
    if (mFooterRoom == height)
        return;
    mFooterRoom = height;
    reloadData();
}

void BTMachineBaseTableViewController::reloadData()
{
    if (!mTableView)
        return;
    // A child widget is deleted with its parent, so the header leaves its cell before the list
    // works on its cells.
    takeBackTableHeader();
    // Set only here, so the offset between positions and rows changes only together with a reload.
    mHeaderRow = mTableHeaderView != nullptr;
    mTableView->reloadData();
}

void BTMachineBaseTableViewController::rowSelected(int row)
{
    // A subclass that counts more rows than there are objects gets an invalid QVariant for the
    // extra ones.
    didSelectedAtObject(objectAtIndexPath(row));
}
