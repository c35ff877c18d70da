/*
 * Slides a drawer between x = -mListWidth, where its handle is left at the parent's edge, and x =
 * 0. Opening reads the watches again and rebuilds the rows, so mWatches, mSelect and the list rows
 * share one index. A tap on another row stores that watch as current before the delegate hears of
 * it. Row taps, the add button and the handle all end in slideAction, which flips the handle's
 * checked state and slides to match it; that checked state is what isOpen reports.
 */
#include "QZ_SlideWearListView.h"

#include "QZ_AppColors.h"
#include "QZ_GlobalData.h"
#include "QZ_LayoutIntent.h"
#include "QZ_SlideListCellView.h"
#include "QZ_SocketKeys.h"
#include "QZ_SystemConfig.h"
#include "QZ_ViewStyle.h"

#include <QLabel>
#include <QListWidget>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollBar>

namespace {
// The background picture is this much wider than the list: a picture 100 wide would give rows 95
// wide.
constexpr int kBackgroundLess = 5;
} // namespace

QZ_SlideWearListView::QZ_SlideWearListView(const QRect &frame, QWidget *parent)
    : QWidget(parent), mListTableview(new QListWidget(this)), mAdd(new QPushButton(this)), mSwitch(new QPushButton(this))
{
    setObjectName(QStringLiteral("QZ_SlideWearListView"));
    setProperty(QZ_LayoutIntent::kOverlayProperty, true); // a drawer over the map
    setGeometry(frame.x(), frame.y(), kPanelWidth, frame.height());
    setAttribute(Qt::WA_StyledBackground);
    const QPixmap background = QZ_ViewStyle::image(QStringLiteral("qzslidelist_bg.png"));
    mListWidth = background.width() - kBackgroundLess;
    auto *backgroundView = new QLabel(this);
    backgroundView->setObjectName(QStringLiteral("mBgImgview"));
    backgroundView->setPixmap(background);
    backgroundView->setScaledContents(true);
    backgroundView->setGeometry(0, 0, background.width(), height());
    // The list covers the map under it.
    backgroundView->setStyleSheet(QStringLiteral("background: white;"));
    backgroundView->lower(); // under the rows

    mListTableview->setObjectName(QStringLiteral("mListTableview"));
    // The bottom mListWidth of the height is left for the square add button: at a height of 500
    // and a list width of 95, the rows end at 405.
    mListTableview->setGeometry(0, 0, mListWidth, height() - mListWidth);
    mListTableview->setFrameShape(QFrame::NoFrame);
    mListTableview->setSelectionMode(QAbstractItemView::NoSelection);
    mListTableview->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mListTableview->setStyleSheet(QStringLiteral("QListWidget { background: transparent; border-bottom: 3px solid %1; }")
        .arg(QZ_AppColors::kHighlightBlue.name()));
    connect(mListTableview, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { selectRow(mListTableview->row(item)); });

    auto *line = new QWidget(this);
    line->setStyleSheet(QStringLiteral("background: %1;").arg(QZ_AppColors::kLine.name()));
    line->setGeometry(0, height() - mListWidth, mListWidth, 1);
    mAdd->setObjectName(QStringLiteral("mAddBtn"));
    mAdd->setIcon(QIcon(QZ_ViewStyle::image(QStringLiteral("qzset_addbtn.png"))));
    mAdd->setIconSize(QSize(mListWidth / 2, mListWidth / 2));
    mAdd->setFlat(true);
    mAdd->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    mAdd->setGeometry(0, height() - mListWidth, mListWidth, mListWidth);
    connect(mAdd, &QPushButton::clicked, this, [this] { addBtnAction(); });

    const QPixmap in = QZ_ViewStyle::image(QStringLiteral("qzslidelist_leftin.png"));
    QIcon handle;
    handle.addPixmap(QZ_ViewStyle::image(QStringLiteral("qzslidelist_leftout.png")), QIcon::Normal, QIcon::Off);
    handle.addPixmap(in, QIcon::Normal, QIcon::On);
    mSwitch->setObjectName(QStringLiteral("mSwitchBtn"));
    mSwitch->setProperty(QZ_LayoutIntent::kOverlayProperty, true); // the handle stands out of the drawer
    mSwitch->setCheckable(true);
    mSwitch->setIcon(handle);
    mSwitch->setIconSize(in.size());
    mSwitch->setFlat(true);
    mSwitch->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    // The handle sits just past the list's right edge, so it starts at the parent's x = 0 when the
    // panel is moved to -mListWidth.
    mSwitch->setGeometry(mListWidth, (height() - in.height()) / 2, in.width(), in.height());
    // The button's own toggle is undone: slideAction decides the state.
    connect(mSwitch, &QPushButton::clicked, this, [this] {
        // On a closed drawer Qt turns the click into on, this line goes back to off, and
        // slideAction flips to on and opens. Without it the two flips would cancel out and the
        // drawer would slide the wrong way.
        mSwitch->setChecked(!mSwitch->isChecked());
        slideAction(mSwitch);
    });

    initTableData();
    // The drawer starts collapsed without an animation, whatever x the frame gave.
    move(-mListWidth, y());
}

void QZ_SlideWearListView::initTableData()
{
    QZ_GlobalData *data = QZ_GlobalData::shareQZData();
    mWatches = data->getTotalDeviceArray();
    // Row 0 stays selected when the current watch is not in the list.
    mSelect = 0;
    const QVariantMap current = data->mCurDeviceInfo();
    if (!current.isEmpty()) {
        for (int row = 0; row < mWatches.size(); ++row) {
            if (mWatches.at(row).toMap().value(QZ_SocketKeys::kImei) == current.value(QZ_SocketKeys::kImei)) {
                mSelect = row;
                break;
            }
        }
    } else if (!mWatches.isEmpty()) {
        // With no current watch the first one is made current, in step with mSelect = 0; the
        // delegate is not called for this.
        data->setMCurDeviceInfo(mWatches.first().toMap());
    }
    // The old rows are deleted here, so a pointer obtained from cell() must not be kept across a
    // rebuild.
    mListTableview->clear();
    for (int row = 0; row < mWatches.size(); ++row) {
        auto *item = new QListWidgetItem(mListTableview);
        item->setSizeHint(QSize(mListWidth, QZ_SlideListCellView::kRowHeight));
        mListTableview->setItemWidget(item, new QZ_SlideListCellView);
        // The cell must be attached first, because fillRow finds it through the item; mSelect must
        // be settled too, since it picks the name's colour.
        fillRow(row);
    }
    // An empty list has no item at mSelect, and then nothing is scrolled.
    if (QListWidgetItem *top = mListTableview->item(mSelect))
        mListTableview->scrollToItem(top, QAbstractItemView::PositionAtTop);
}

QZ_SlideListCellView *QZ_SlideWearListView::cell(int row) const
{
    QListWidgetItem *item = mListTableview->item(row);
    // A row outside the list gives nullptr, which fillRow takes as nothing to do.
    return item ? qobject_cast<QZ_SlideListCellView *>(mListTableview->itemWidget(item)) : nullptr;
}

void QZ_SlideWearListView::fillRow(int row)
{
    QZ_SlideListCellView *view = cell(row);
    if (!view)
        return;
    const QVariantMap watch = mWatches.at(row).toMap();
    view->mNameLabel()->setText(watch.value(QStringLiteral("wearName")).toString());
    QZ_GlobalData *data = QZ_GlobalData::shareQZData();
    const QImage stored = data->getOneDeviceHeadImg(watch.value(QZ_SocketKeys::kWearID));
    if (!stored.isNull())
        view->setPortrait(QPixmap::fromImage(stored), true);
    else
        view->setPortrait(QZ_ViewStyle::image(data->getDefaultBorderHeadImg(watch.value(QZ_SocketKeys::kImei).toString())), false);
    const QColor colour = row == mSelect ? QZ_AppColors::kEmphasisOrange : QZ_SystemConfig::shareSystemConfig()->mCustomTextBlueColor;
    view->mNameLabel()->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(colour.name()));
}

void QZ_SlideWearListView::selectRow(int row)
{
    // A tap on the row already selected changes no data and tells nobody; it only moves the
    // drawer.
    if (row != mSelect) {
        mSelect = row;
        // The current watch is set before the delegate is called, so a delegate that reads the
        // shared data finds the new one.
        if (row >= 0 && row < mWatches.size())
            QZ_GlobalData::shareQZData()->setMCurDeviceInfo(mWatches.at(row).toMap());
        if (mDelegate_)
            mDelegate_->QZ_SlideWearListView_selectNewDevice(this);
    }
    // This flips the drawer rather than closing it: a call while it is closed opens it.
    slideAction(mSwitch);
}

void QZ_SlideWearListView::addBtnAction()
{
    if (mDelegate_)
        mDelegate_->QZ_SlideWearListView_addNewDevice(this);
    slideAction(mSwitch);
}

void QZ_SlideWearListView::slideAction(QPushButton *sender)
{
    if (sender != mSwitch)
        return;
    mSwitch->setChecked(!mSwitch->isChecked());
    if (mSwitch->isChecked())
        slideToShow();
    else
        slideToHide();
}

bool QZ_SlideWearListView::isOpen() const
{
    return mSwitch->isChecked();
}

void QZ_SlideWearListView::slideToShow()
{
    // The rows are rebuilt before the slide, so a changed list, portrait or selection colour is in
    // place as the drawer comes in.
    initTableData();
    raise();
    slideTo(0, false);
}

void QZ_SlideWearListView::slideToHide()
{
    slideTo(-mListWidth, true);
}

void QZ_SlideWearListView::slideTo(int x, bool closing)
{
    // Stopping a slide before its end does not emit finished, so an interrupted close cannot
    // uncheck the handle after the drawer was opened again.
    if (mSlide)
        mSlide->stop();
    // No start value is set, so the slide begins wherever the panel stands, even halfway through
    // an earlier one.
    auto *slide = new QPropertyAnimation(this, "pos", this);
    slide->setDuration(kSlideMsecs);
    slide->setEndValue(QPoint(x, y()));
    if (closing)
        connect(slide, &QPropertyAnimation::finished, this, [this] { mSwitch->setChecked(false); });
    mSlide = slide;
    // The animation deletes itself when it stops; mSlide is a QPointer and turns null then, which
    // keeps the check above valid.
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}
