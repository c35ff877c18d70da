/*
 * A sheet with a cancel and an add button over a list in which one row is checked, sliding up from
 * the bottom of its parent over a dimmed backdrop. Clicking a row merely moves the check; the add
 * button reports the checked row by signal, and cancel closes without one. The target position is
 * kept in mFrame, which the show and hide steps use instead of the widget's own position, as that
 * lags behind during a slide.
 */
#include "GVXCustomActionSheetView.h"

#include "GVXCustomActionSheetTableViewCell.h"
#include "QZ_ActionSheetLog.h"
#include "QZ_AppColors.h"
#include "QZ_AppStyle.h"
#include "QZ_KeyWindow.h"
#include "QZ_LayoutIntent.h"
#include "QZ_Localizable.h"
#include "QZ_ViewStyle.h"

#include <QDebug>
#include <QHideEvent>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPropertyAnimation>
#include <QPushButton>

namespace {
const QColor kButtonColor(10, 148, 255);

QWidget *line(QWidget *parent, const QRect &geometry)
{
    auto *view = new QWidget(parent);
    view->setAttribute(Qt::WA_StyledBackground);
    view->setStyleSheet(QStringLiteral("background-color: %1;").arg(QZ_AppColors::kSheetLine.name()));
    view->setGeometry(geometry);
    return view;
}

// The padding shifts the centred text: in a button 50 wide, 10 on the right leaves 40 for the text
// and moves its centre 5 to the left. No focus policy means a click leaves the keyboard focus
// where it was.
QPushButton *barButton(const QString &title, const QString &padding, QWidget *parent)
{
    auto *button = new QPushButton(title, parent);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFont(QZ_ViewStyle::systemFont(12));
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; color: %1; %2 }")
                              .arg(kButtonColor.name(), padding));
    return button;
}
} // namespace

// The frame sets the size for good and the starting place; a sheet meant to slide in starts with
// its top below the shown position. The inner views are laid out once from it.
GVXCustomActionSheetView::GVXCustomActionSheetView(const QRect &frame, QWidget *parent)
    : QWidget(parent), mFrame(frame)
{
    setObjectName(QStringLiteral("GVXCustomActionSheetView"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    setGeometry(frame);

    // Leaves 20 at either side: a frame 375 wide gives a bar of 335, with the add button at 285.
    const int barWidth = frame.width() - 40;
    mTitleView = new QWidget(this);
    mTitleView->setObjectName(QStringLiteral("titleView"));
    mTitleView->setGeometry(20, 0, barWidth, kTitleBarHeight);
    line(mTitleView, QRect(0, 0, barWidth, 1));
    mCancelButton = barButton(QZ_Localizable::text("取消"), QStringLiteral("padding-right: 10px;"), mTitleView);
    mCancelButton->setObjectName(QStringLiteral("cancelButton"));
    mCancelButton->setGeometry(0, 0, 50, kTitleBarHeight);
    connect(mCancelButton, &QPushButton::clicked, this, [this] { cancelButtonAction(); });
    mAddButton = barButton(QZ_Localizable::text("添加", "ends a choice"), QStringLiteral("padding-left: 10px;"), mTitleView);
    mAddButton->setObjectName(QStringLiteral("addButton"));
    mAddButton->setGeometry(barWidth - 50, 0, 50, kTitleBarHeight);
    connect(mAddButton, &QPushButton::clicked, this, [this] { addButtonAction(); });
    line(mTitleView, QRect(0, kTitleBarHeight - 1, barWidth, 1));

    mMainTableView = new QListWidget(this);
    mMainTableView->setObjectName(QStringLiteral("mainTableView"));
    mMainTableView->setGeometry(20, kTitleBarHeight, barWidth, frame.height() - kTitleBarHeight);
    mMainTableView->setFrameShape(QFrame::NoFrame);
    mMainTableView->setSelectionMode(QAbstractItemView::NoSelection);
    mMainTableView->setFocusPolicy(Qt::NoFocus);
    mMainTableView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    connect(mMainTableView, &QListWidget::clicked, this,
            [this](const QModelIndex &index) { tableViewDidSelectRow(index.row()); });
    // Starts with a single untitled row until the owner sets the titles.
    setDataArray({QString()});
}

// Builds the rows anew but keeps mCheckRow, so the same row number is checked in the new list.
void GVXCustomActionSheetView::setDataArray(const QStringList &titles)
{
    mDataArray = titles;
    mMainTableView->clear();
    // Clearing the list also deletes the cells set as item widgets, so the old pointers must go
    // before anything reads them.
    mCells.clear();
    for (int row = 0; row < mDataArray.size(); ++row) {
        auto *item = new QListWidgetItem(mMainTableView);
        item->setSizeHint(QSize(mMainTableView->width(), kRowHeight));
        auto *cell = new GVXCustomActionSheetTableViewCell;
        cell->setObjectName(QStringLiteral("CustomActionSheet%1").arg(row));
        mMainTableView->setItemWidget(item, cell);
        mCells.append(cell);
    }
    reloadData();
}

void GVXCustomActionSheetView::reloadData()
{
    for (int row = 0; row < mCells.size(); ++row)
        tableViewCellForRow(mCells.at(row), row);
}

// Returns nullptr for a row outside the list.
GVXCustomActionSheetTableViewCell *GVXCustomActionSheetView::cellForRow(int row) const
{
    return mCells.value(row);
}

void GVXCustomActionSheetView::tableViewCellForRow(GVXCustomActionSheetTableViewCell *cell, int row) const
{
    cell->titleLabel()->setText(mDataArray.value(row));
    cell->setChecked(row == mCheckRow);
}

void GVXCustomActionSheetView::tableViewDidSelectRow(int row)
{
    qCDebug(lcActionSheet).noquote() << QStringLiteral("didSelectRowAtIndexPath:%1").arg(row);
    mCheckRow = row;
    reloadData();
}

// The row is not checked against the list: a number without a row leaves every row unchecked, and
// the add button would report that number as it is.
void GVXCustomActionSheetView::setDefaultSelect(int row)
{
    mCheckRow = row;
    reloadData();
}

// A sheet without a parent is placed against the screen's height instead.
int GVXCustomActionSheetView::parentHeight() const
{
    return parentWidget() ? parentWidget()->height() : QZ_KeyWindow::screenSize().height();
}

void GVXCustomActionSheetView::slideTo(int top)
{
    // Takes the target at once, before the animation moves anything, so a call made during the
    // slide reckons with where the sheet will be.
    mFrame.moveTop(top);
    // Without a start value the slide begins at the current position. It changes the position
    // alone, and the animation deletes itself when it stops.
    auto *slide = new QPropertyAnimation(this, "pos", this);
    slide->setDuration(int(kSlideMsecs));
    slide->setEndValue(mFrame.topLeft());
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

void GVXCustomActionSheetView::showActionSheetView()
{
    const int shownTop = parentHeight() - mFrame.height();
    // In a parent 667 high a sheet of 240 belongs at 427. Waiting at 667 it slides up; already at
    // 427 it stays, and just the backdrop is refreshed.
    if (mFrame.top() > shownTop)
        slideTo(shownTop);
    showBackdrop(true);
}

GVXCustomActionSheetView::~GVXCustomActionSheetView()
{
    // The backdrop is a child of the screen, not of the sheet, so it would outlive the sheet. The
    // guarded pointer is null if the screen deleted it first.
    delete mBackdrop.data();
}

void GVXCustomActionSheetView::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // A sheet hidden or taken away by its screen, not slid out: the dim never stays without it.
    if (mBackdrop && isHidden())
        mBackdrop->hide();
}

// Makes the backdrop at the first call and reuses it afterwards. A sheet without a parent has
// nothing to dim.
void GVXCustomActionSheetView::showBackdrop(bool shown)
{
    QWidget *screen = parentWidget();
    if (!screen)
        return;
    if (!mBackdrop) {
        // Dims the screen under the sheet; taps still reach the screen as before.
        mBackdrop = new QWidget(screen);
        mBackdrop->setObjectName(QStringLiteral("sheetBackdrop"));
        mBackdrop->setAttribute(Qt::WA_TransparentForMouseEvents);
        mBackdrop->setAttribute(Qt::WA_StyledBackground);
        const QColor dim = QZ_AppStyle::backdropColor();
        mBackdrop->setStyleSheet(QStringLiteral("#sheetBackdrop { background: rgba(%1, %2, %3, %4); }")
                                     .arg(dim.red())
                                     .arg(dim.green())
                                     .arg(dim.blue())
                                     .arg(dim.alpha()));
        mBackdrop->setProperty(QZ_LayoutIntent::kOverlayProperty, true);
    }
    // Taken from the screen at every call, so the backdrop follows a size that changed since the
    // last one.
    mBackdrop->setGeometry(screen->rect());
    mBackdrop->setVisible(shown);
    // Works because both are children of the same screen; as the later child, the backdrop would
    // otherwise lie over the sheet.
    mBackdrop->stackUnder(this);
}

void GVXCustomActionSheetView::hideActionSheetView()
{
    // Moves down by the sheet's own height: from 427 with a height of 240 to 667, just out of a
    // parent that high. The widget is not hidden, so hideEvent plays no part and the backdrop is
    // switched off here.
    slideTo(mFrame.top() + mFrame.height());
    showBackdrop(false);
}

void GVXCustomActionSheetView::cancelButtonAction()
{
    hideActionSheetView();
}

void GVXCustomActionSheetView::addButtonAction()
{
    // Hiding comes first so that a receiver that shows the sheet again is not undone by a hide
    // following the signal.
    hideActionSheetView();
    emit addButtonDelegateAction(mCheckRow);
}
