/*
 * Lists the stories of one album page by page and plays the one tapped. A tap goes straight to the
 * player manager, or, when the story's addresses are too old, first through a refresh whose answer
 * is written into the list before the row plays. The manager reports back by row index, and these
 * reports become marks held apart from the cells, because a cell can be reused for another row.
 * The album has to be set before the list is requested and the header is built, since both read it
 * at that moment.
 */
#include "BTMachineGuideCGViewController.h"

#include "BTGVMatchPlayer.h"
#include "BTGetCGStoryListAction.h"
#include "BTGetSingleMachineStoryAction.h"
#include "BTImageCategories.h"
#include "BTMachineCGCell.h"
#include "BTMachineDownloadManager.h"
#include "BTNetImageView.h"
#include "BTWindowHelper.h"
#include "KPScreen.h"
#include "QZ_AppColors.h"
#include "QZ_BusyIndicatorView.h"
#include "QZ_Clock.h"
#include "QZ_KeyWindow.h"
#include "QZ_NavigationBar.h"
#include "QZ_NavigationController.h"
#include "QZ_NotificationCenter.h"

#include <QLabel>

namespace {
void fillWith(QWidget *view, const QColor &colour)
{
    // Without this flag Qt leaves a plain child widget's background unpainted, and the palette
    // colour would not show.
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, colour);
    view->setPalette(palette);
}

constexpr int kBackSide = 32;
} // namespace

BTMachineGuideCGViewController::BTMachineGuideCGViewController(QWidget *parent)
    : BTMachineBaseActionVC(parent)
    , mRefreshDelegate(new BTBaseActionDelegate(this))
{
    setHidesBottomBarWhenPushed(true);
    // One delegate serves each refresh this screen starts; startGetMachineStoryAction only
    // attaches it.
    mRefreshDelegate->onActionWithData = [this](BTBaseAction *, const BTActionData &data) { onRefreshData(data); };
    // A failed refresh is dropped silently: the story does not play.
    mRefreshDelegate->onActionWithError = [this](BTBaseAction *, const BTServiceError &) { cancelMachineStoryAction(); };
}

BTMachineGuideCGViewController::~BTMachineGuideCGViewController()
{
    // The observer's callback captures this screen, so it goes first. The manager loses its
    // delegate before it is stopped, so that nothing the stop reports can reach a screen being
    // torn down.
    QZ_NotificationCenter::defaultCenter()->removeObserver(this);
    cancelMachineStoryAction();
    if (mMpm) {
        mMpm->setPlayerDelegate(nullptr);
        mMpm->dealWithStop();
    }
}

// The album ---------------------------------------------------------------------------------------

QColor BTMachineGuideCGViewController::albumColor(qint64 uColor)
{
    // The unsigned cast keeps the masking well defined for negative numbers too. 0xFFFF8040
    // becomes 0xFF8040, that is red 255, green 128, blue 64.
    const quint32 rgb = quint32(quint64(uColor) & 0xFFFFFF);
    return QColor(int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF));
}

QString BTMachineGuideCGViewController::introductionText(const QString &strInfo)
{
    return QString(strInfo).replace(QStringLiteral("\\n"), QStringLiteral("\n"));
}

BTNetAudioData BTMachineGuideCGViewController::converData(const BTMaSStory &story)
{
    BTNetAudioData audio;
    audio.audioId = story.uID;
    // The hstory address is preferred and lstory only fills in for it; with both empty the audio
    // has an empty address.
    audio.audioUrl = story.hstory.isEmpty() ? story.lstory : story.hstory;
    audio.audioType = BTNetAudioData::MatchAudio;
    return audio;
}

QList<BTMaSStory> BTMachineGuideCGViewController::stories() const
{
    // This is a copy, so changing it leaves the screen's list as it was; storyWithID gives access
    // to the list itself.
    return mStories ? mStories->result() : QList<BTMaSStory>();
}

// Returns a pointer into the list, good only until the list is changed or replaced. With a
// duplicate ID the first story wins, and row is left untouched when nothing matches.
BTMaSStory *BTMachineGuideCGViewController::storyWithID(qint64 storyID, int *row)
{
    if (!mStories)
        return nullptr;
    QList<BTMaSStory> &list = mStories->result();
    for (int at = 0; at < list.size(); ++at) {
        if (list[at].uID == storyID) {
            if (row)
                *row = at;
            return &list[at];
        }
    }
    return nullptr;
}

// The list --------------------------------------------------------------------------------------

BTBaseAction *BTMachineGuideCGViewController::baseAction()
{
    if (!currentBaseAction()) {
        // The next page is asked for by the last story held and the number held: with 20 stories
        // ending in ID 57 the action gets 57 and 20, and with none it gets 0 and 0.
        const QList<BTMaSStory> held = stories();
        setBaseAction(new BTGetCGStoryListAction(mCurGuideData.uID, held.isEmpty() ? 0 : held.last().uID,
                                                 held.size()));
    }
    return currentBaseAction();
}

QVariantList BTMachineGuideCGViewController::tableViewArrayWithObj(const BTActionData &obj)
{
    const auto *list = std::get_if<std::shared_ptr<BTStoryListInfo>>(&obj);
    if (!list || !*list)
        return {};
    // The answer's list is shared, while the rows built from it are copies. A refreshed address is
    // written to mStories, and playing reads it from there, so the older copies in the rows do no
    // harm.
    mStories = *list;
    QVariantList rows;
    for (const BTMaSStory &story : mStories->result())
        rows.append(QVariant::fromValue(story));
    return rows;
}

quint64 BTMachineGuideCGViewController::tableViewCountWithObj(const BTActionData &obj)
{
    const auto *list = std::get_if<std::shared_ptr<BTStoryListInfo>>(&obj);
    // A negative count is raised to 0 first, since -1 as an unsigned number would be enormous.
    return list && *list ? quint64(qMax<qint64>(0, (*list)->countInNet)) : 0;
}

// Built once and handed out again for later pages, so a change of album after that does not reach
// it. The guarded pointer turns null if the header is deleted, and the next call builds a new one.
QWidget *BTMachineGuideCGViewController::headerViewWithObj(const BTActionData &obj)
{
    Q_UNUSED(obj)
    if (!mHeader) {
        // The band spans the screen, however wide it is.
        const int width = qMax(KPScreen::transToKPPixels(320), qRound(KPScreen::getPortraitCGRect().width()));
        mHeader = new QWidget(this);
        mHeader->setObjectName(QStringLiteral("BTGuideHeader"));
        mHeader->setGeometry(0, 0, width, KPScreen::transToKPPixels(110));
        // Through a style sheet: the list's own would override a palette's colour.
        mHeader->setAttribute(Qt::WA_StyledBackground);
        // The rule names the header by its object name, so that the picture and the label inside
        // do not take the colour too.
        mHeader->setStyleSheet(QStringLiteral("#BTGuideHeader { background: %1; }").arg(albumColor(mCurGuideData.uColor).name()));
        mHeaderPicture = new BTNetImageView(QRect(KPScreen::transToKPPixels(20), KPScreen::transToKPPixels(20),
                                                  KPScreen::transToKPPixels(65), KPScreen::transToKPPixels(65)),
                                            mHeader);
        mHeaderPicture->setObjectName(QStringLiteral("BTGuideHeaderPicture"));
        mHeaderPicture->setUrlPath(mCurGuideData.strPic);
        mHeaderInfo = new QLabel(mHeader);
        mHeaderInfo->setObjectName(QStringLiteral("BTGuideHeaderInfo"));
        // The picture ends at 20 + 65 = 85, so starting at 95 leaves a gap of 10.
        mHeaderInfo->setGeometry(KPScreen::transToKPPixels(95), KPScreen::transToKPPixels(30),
                                 qRound(KPScreen::transToKPSizeLandscape(200)), KPScreen::transToKPPixels(40));
        QFont font = mHeaderInfo->font();
        font.setPixelSize(KPScreen::transToKPPixels(12));
        mHeaderInfo->setFont(font);
        mHeaderInfo->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        mHeaderInfo->setWordWrap(true);
        mHeaderInfo->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
        mHeaderInfo->setText(introductionText(mCurGuideData.strInfo));
        mHeaderPicture->reload();
    }
    return mHeader;
}

QWidget *BTMachineGuideCGViewController::tableViewCellOfKind(int kind)
{
    Q_UNUSED(kind)
    return new BTMachineCGCell(BTMachineCGCell::kIdentifier);
}

void BTMachineGuideCGViewController::updateTableViewCellWithObject(QWidget *cell, const QVariant &object)
{
    auto *storyCell = qobject_cast<BTMachineCGCell *>(cell);
    if (!storyCell || !object.canConvert<BTMaSStory>())
        return;
    fillWith(storyCell, QZ_AppColors::kStoryGuideGround);
    const BTMaSStory story = object.value<BTMaSStory>();
    storyCell->setCurMaSStory(story);
    storyCell->drawCell();
}

void BTMachineGuideCGViewController::fillCell(QWidget *cell, int row)
{
    // The state goes in before the base class fills the row, so that drawing shows this row's mark
    // and not the one a reused cell had. A row without a mark gets 0, which rests.
    if (auto *storyCell = qobject_cast<BTMachineCGCell *>(cell))
        storyCell->setAudioState(mRowStates.value(row, 0));
    BTMachineBaseActionVC::fillCell(cell, row);
}

void BTMachineGuideCGViewController::reloadData()
{
    // Old marks go before the rows are filled again, or fillCell could hand them out once more.
    // The manager's present state then restores the one that still counts.
    mRowStates.clear();
    BTMachineBaseActionVC::reloadData();
    // A list made anew (another page came) keeps showing the story that waits or plays.
    if (mMpm && mMpm->matchPlayer()) {
        const int state = mMpm->playerState();
        // Rows have no mark for pausing, so a pausing player is shown as stopped.
        setCellState(mMpm->playerIndex(), state == BTGVMatchPlayerManager::Pausing ? int(BTGVMatchPlayerManager::Stopped) : state);
    }
}

int BTMachineGuideCGViewController::heightForRowAtIndexPath(int row) const
{
    Q_UNUSED(row)
    return BTMachineCGCell::rowHeight();
}

BTMachineCGCell *BTMachineGuideCGViewController::cellAt(int row) const
{
    // Converts the story's row to the table's own numbering. The result is null without a table or
    // when that row has no story cell at the moment, so callers have to check it.
    return tableView() ? qobject_cast<BTMachineCGCell *>(tableView()->cellForRow(tableRowOf(row))) : nullptr;
}

// Appearance --------------------------------------------------------------------------------------

void BTMachineGuideCGViewController::viewDidLoad()
{
    // The base class goes first, because tableView() is used below without a null check.
    BTMachineBaseActionVC::viewDidLoad();
    // The bar's title keeps clear of the screen's own white arrow.
    setLeftBarItems({}, KPScreen::transToKPPixels(1) + kBackSide - QZ_NavigationBar::kEdgeMargin);
    fillWith(this, QZ_AppColors::kStoryGuideGround);
    tableView()->setStyleSheet(QStringLiteral("#BTMachineTable { background: %1; border: none; }")
        .arg(QZ_AppColors::kStoryGuideGround.name()));
    // Until this point mMpm is null, which is why the destructor, reloadData and playStoryAt test
    // it.
    mMpm = new BTGVMatchPlayerManager(this);
    mMpm->setPlayerDelegate(this);
    QZ_NotificationCenter::defaultCenter()->addObserver(
        this, BTGVMatchPlayer::kAudioUrlInvalidate,
        [this](const QZ_Notification &notification) { audioUrlInvalidate(notification); });
}

void BTMachineGuideCGViewController::viewWillAppear()
{
    BTMachineBaseActionVC::viewWillAppear();
    // The white arrow below is the bar's one back button.
    setHideBackButton(true);
    setNavBarTitle(mCurGuideData.strName);
    mBackButton = setLeftItemButtonWithImgName(QStringLiteral("top_navigation_back_white_normal.png"),
                                               QRect(KPScreen::transToKPPixels(1), 6, kBackSide, kBackSide),
                                               [this] { backDidClicked(); });
    QColor bar = albumColor(mCurGuideData.uColor);
    bar.setAlphaF(0.8f);
    setNavBarBackgroundWithImage(QPixmap::fromImage(BTCategories::imageWithColorAndSize(bar, QSize(320, 44))));
}

void BTMachineGuideCGViewController::viewWillDisappear()
{
    BTMachineBaseActionVC::viewWillDisappear();
    // Leaving drops the refresh with its overlay; the story keeps playing while covered.
    cancelMachineStoryAction();
}

// Playing -------------------------------------------------------------------------------------------

void BTMachineGuideCGViewController::rowSelected(int row)
{
    const QList<BTMaSStory> list = stories();
    if (row < 0 || row >= list.size())
        return;
    const BTMaSStory &story = list.at(row);
    const qint64 now = QZ_Clock::currentMSecsSinceEpoch() / 1000;
    // An age of exactly 15 days already counts as stale: a story updated at second 1000000 is
    // refreshed from second 2296000 on. Playing then continues from onRefreshData, without the
    // count and link check below.
    if (now - story.storyUpdateTime >= kAddressLifeSecs) {
        mPlayIndex = row;
        startGetMachineStoryAction(story.uID);
        return;
    }
    // The first plays of the process go without the toy; from then on the link is checked, and
    // the story plays on the phone either way.
    BTMachineDownloadManager *downloads = BTMachineDownloadManager::shared();
    // Counts of 0 and 1 are raised to 1 and 2 without a check; the third tap finds 2 and checks
    // the link. Taps are counted, not stories, so one that pauses a story uses up a place as well.
    if (downloads->uGuidePlayCount() < kPlaysWithoutLinkCheck)
        downloads->setUGuidePlayCount(downloads->uGuidePlayCount() + 1);
    else
        checkConnectBT();
    playStoryAt(row);
}

void BTMachineGuideCGViewController::playStoryAt(int row)
{
    const QList<BTMaSStory> list = stories();
    if (row < 0 || row >= list.size() || !mMpm)
        return;
    // The audio goes in before the index, because checkPlayWithIndex is told only the row.
    mMpm->setAudioData(converData(list.at(row)));
    mMpm->checkPlayWithIndex(quint64(row));
}

void BTMachineGuideCGViewController::startGetMachineStoryAction(qint64 storyID)
{
    // Ends an earlier refresh and its overlay first, so that at most one of each exists.
    cancelMachineStoryAction();
    // The busy indicator lies over this screen alone: the bar and its back button stay usable.
    auto *busy = new QZ_BusyIndicatorView(nullptr);
    // The tag is how cancelMachineStoryAction finds the overlay again; no pointer to it is kept.
    BTWindowHelper::setTag(busy, kRefreshOverlayTag);
    BTWindowHelper::addSubview(busy);
    busy->showAnimated(false);
    if (QWidget *window = QZ_KeyWindow::window(); window && busy->parentWidget() == window) {
        QRect area(mapTo(window, QPoint(0, 0)), size());
        if (QZ_NavigationController *navigation = navigationController()) {
            const QWidget *bar = navigation->navigationBar();
            // The bar's lower edge in window coordinates. Moving only the top keeps the bottom in
            // place: an area from 0 to 640 under a bar ending at 44 shrinks to a height of 596.
            const int below = bar->mapTo(window, QPoint(0, bar->height())).y();
            if (bar->isVisible() && area.top() < below)
                area.setTop(below);
        }
        busy->setGeometry(area);
    }
    auto *action = new BTGetSingleMachineStoryAction(storyID, this);
    action->setActionDelegate(mRefreshDelegate);
    // Stored before the start, so that an answer arriving at once finds the action and can release
    // it.
    mMachineStoryAction = action;
    action->start();
}

void BTMachineGuideCGViewController::cancelMachineStoryAction()
{
    if (mMachineStoryAction) {
        BTGetSingleMachineStoryAction *action = mMachineStoryAction;
        // Cleared before the cancel, so that a call coming back in here finds nothing left to
        // cancel.
        mMachineStoryAction = nullptr;
        action->cancelAndClearDelegate();
        // It may be the one whose answer is calling.
        action->deleteLater();
    }
    BTWindowHelper::removeSubviewWithTag(kRefreshOverlayTag);
}

void BTMachineGuideCGViewController::onRefreshData(const BTActionData &data)
{
    // Takes the overlay away whatever the answer holds. The action is only marked for later
    // deletion, so it outlives this call, which it may itself be making.
    cancelMachineStoryAction();
    const auto *fresh = std::get_if<BTMaSStory>(&data);
    if (!fresh)
        return;
    int row = -1;
    // Looked up by ID and not by the tapped row, as the list may have been replaced while the
    // refresh ran. A story no longer listed is not played.
    BTMaSStory *story = storyWithID(fresh->uID, &row);
    if (!story)
        return;
    // Only addresses, sizes and the time are taken over. isUrlChecked keeps its value, which holds
    // audioUrlInvalidate to one refresh per story.
    story->lstory = fresh->lstory;
    story->hstory = fresh->hstory;
    story->lsize = fresh->lsize;
    story->hsize = fresh->hsize;
    // Fresh for another 15 days: the next tap plays at once.
    story->storyUpdateTime = QZ_Clock::currentMSecsSinceEpoch() / 1000;
    // The album's cached entry is the same list unless the cache was replaced meanwhile.
    const auto cached = BTDataManager::shareInstance().guideStoriesList().value(BTDataManager::guideKey(mCurGuideData.uID));
    if (cached && cached != mStories) {
        for (BTMaSStory &other : cached->result()) {
            if (other.uID == fresh->uID) {
                other.lstory = story->lstory;
                other.hstory = story->hstory;
                other.lsize = story->lsize;
                other.hsize = story->hsize;
                other.storyUpdateTime = story->storyUpdateTime;
                break;
            }
        }
    }
    // The cell's copy is brought up to date without a redraw, since the name and the length it
    // shows have not changed.
    if (BTMachineCGCell *cell = cellAt(row))
        cell->setCurMaSStory(*story);
    // A player of this row that got no audio from the old address makes way for a new one.
    if (mMpm->playerIndex() == row && mMpm->matchPlayer() && mMpm->matchPlayer()->isIdle())
        mMpm->dealWithStop();
    // Both ways into a refresh, a tap on a stale story and an empty download, end here.
    playStoryAt(row);
}

void BTMachineGuideCGViewController::audioUrlInvalidate(const QZ_Notification &notification)
{
    // A missing ID reads as 0. The notification comes through the shared center, so an ID that is
    // not in this list is ignored.
    const qint64 storyID = notification.userInfo.value(BTGVMatchPlayer::kAudioIdKey).toLongLong();
    int row = -1;
    BTMaSStory *story = storyWithID(storyID, &row);
    if (!story)
        return;
    // The flag is read before it is set: the first report finds false and starts a refresh, a
    // second finds true and stops there. Otherwise an address that stays empty would be refreshed
    // over and over.
    const bool checked = story->isUrlChecked;
    story->isUrlChecked = true;
    if (!checked) {
        mPlayIndex = row;
        startGetMachineStoryAction(storyID);
    }
}

// Row states ----------------------------------------------------------------------------------------

void BTMachineGuideCGViewController::setCellState(qint64 row, int state)
{
    // Kept even when the row has no cell now; fillCell applies it once one is filled.
    mRowStates.insert(row, state);
    BTMachineCGCell *cell = cellAt(int(row));
    if (!cell)
        return;
    cell->setAudioState(state);
    cell->drawCell();
}

// The index is the row that playStoryAt gave the manager, and the manager's state numbers serve
// directly as the cell's audio states.
void BTMachineGuideCGViewController::playerWaitingWithIndex(qint64 index)
{
    setCellState(index, BTGVMatchPlayerManager::Waiting);
}

void BTMachineGuideCGViewController::playerPlayingWithIndex(qint64 index)
{
    setCellState(index, BTGVMatchPlayerManager::Playing);
}

// Clears the mark of this row alone. After a switch from row 2 to row 5, row 2 keeps its playing
// mark until a stop is reported for 2 or the list reloads.
void BTMachineGuideCGViewController::playerStoppedWithIndex(qint64 index)
{
    setCellState(index, BTGVMatchPlayerManager::Stopped);
}
