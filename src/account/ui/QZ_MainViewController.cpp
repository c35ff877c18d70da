/*
 * Shows the account's devices as a strip of tabs above a pager of function pages, under an ad
 * banner that can be moved out of sight. Entry i of mWearArray_, tab i and page i belong together,
 * and mCurWearIndex_ picks all three, so a changed list needs both initDeviceInfoView and
 * initShortcutView before the index is used on them. App events and socket replies lead to
 * refreshDataFromLib, a rebuild or a repaint, depending on what changed. A tap on a tab moves the
 * pager, and a settled pager moves the tab selection.
 */
#include "QZ_MainViewController.h"

#include "QZ_SocketKeys.h"
#include "QZLib.h"
#include "QZ_AnalyticsService.h"
#include "QZ_AppColors.h"
#include "QZ_ApplicationState.h"
#include "QZ_BluetoothAccompany.h"
#include "QZ_CommonViewMethod.h"
#include "QZ_DeviceNotices.h"
#include "QZ_DeviceTabStrip.h"
#include "QZ_HomeAdBanner.h"
#include "QZ_HomeGuideView.h"
#include "QZ_HomeDeviceEntries.h"
#include "QZ_HomeSecondFamilyPanel.h"
#include "QZ_HomeStoryToyPanel.h"
#include "QZ_Localizable.h"
#include "QZ_MMShortcutView.h"
#include "QZ_NavigationController.h"
#include "QZ_PagedScrollArea.h"
#include "QZ_SecondFamily.h"
#include "QZ_SessionNotices.h"
#include "QZ_ShortcutView.h"
#include "QZ_SocketLogin.h"
#include "QZ_SocketWearerAvatar.h"
#include "QZ_SocketWishes.h"
#include "QZ_ViewStyle.h"
#include "QZ_AppEvent.h"
#include "QZ_WatchPortrait.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>

namespace {
constexpr int kChildPortraitSide = 44;
constexpr int kNameWidth = 72;
constexpr int kNameFontPoints = 15;
constexpr int kNameSmallestPoints = 11;
constexpr int kAddButtonWidth = 40;
constexpr int kSeparatorHeight = 3;

// A clear area without scroll bars: the pager and each of its pages.
QScrollArea *newClearScrollArea(QWidget *parent)
{
    auto *page = new QScrollArea(parent);
    page->setFrameShape(QFrame::NoFrame);
    page->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    page->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The child keeps the size it was built with instead of being stretched to the viewport, so
    // one taller than the page can still be scrolled through the hidden vertical bar.
    page->setWidgetResizable(false);
    page->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    page->viewport()->setAutoFillBackground(false);
    return page;
}

// The largest font at which each word of the name fits the label's width and the name, wrapped
// between its words, its height: "Smart watch" stands on two lines rather than shrink to a whisper.
QFont nameFontFitting(const QString &name, QSize label)
{
    const QStringList words = name.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Sizes 15 down to 12 are measured; 11 is the fallback and is returned unmeasured, so a very
    // long name may still not fit at that size.
    for (int points = kNameFontPoints; points > kNameSmallestPoints; --points) {
        const QFont font = QZ_ViewStyle::systemFont(points);
        const QFontMetrics metrics(font);
        // Word wrap breaks between words, so one word that is too wide would stick out sideways
        // while its height still looked right. That is why widths are checked word by word before
        // the height.
        const bool wordsFit = std::all_of(words.cbegin(), words.cend(),
                                          [&](const QString &word) { return metrics.horizontalAdvance(word) <= label.width(); });
        if (wordsFit
            && metrics.boundingRect(QRect(0, 0, label.width(), 10 * label.height()), Qt::TextWordWrap, name).height()
                   <= label.height())
            return font;
    }
    return QZ_ViewStyle::systemFont(kNameSmallestPoints);
}
} // namespace

QZ_MainViewController::QZ_MainViewController(QWidget *parent)
    : QZ_BaseViewController(parent)
    , mSecondFamilyPanel(new QZ_HomeSecondFamilyPanel(this))
    , mStoryToyPanel(new QZ_HomeStoryToyPanel(this))
{
    setObjectName(QStringLiteral("QZ_MainViewController"));
    // The two panels only signal what they want; logging in, scanning and pushing screens stay
    // with this tab, which knows the navigation around it.
    connect(mSecondFamilyPanel, &QZ_HomeSecondFamilyPanel::loginWanted, this, &QZ_MainViewController::loginAction);
    connect(mSecondFamilyPanel, &QZ_HomeSecondFamilyPanel::scanWanted, this, [this] {
        QZLib::shareQZ()->gotoModelFunctionWithLastUIWithDeviceInfo(QZ_FunctionId::ScanQRCode, routerLastUI(), {});
    });
    connect(mSecondFamilyPanel, &QZ_HomeSecondFamilyPanel::screenWanted, this, &QZ_MainViewController::pushScreen);
    connect(mSecondFamilyPanel, &QZ_HomeSecondFamilyPanel::chatWanted, this, &QZ_MainViewController::startSecondFamilyChat);
    connect(mStoryToyPanel, &QZ_HomeStoryToyPanel::loginWanted, this, &QZ_MainViewController::loginAction);
    connect(mStoryToyPanel, &QZ_HomeStoryToyPanel::screenWanted, this, &QZ_MainViewController::pushScreen);
}

QZ_MainViewController::~QZ_MainViewController()
{
    // The guide may already be gone by now; deleting a null pointer does nothing.
    delete mGuideView_.data();
}

void QZ_MainViewController::viewDidLoad()
{
    QZ_BaseViewController::viewDidLoad();
    setTitle(QZ_Localizable::text("露维塔"));
    setTitlePicture(QZ_ViewStyle::image(QStringLiteral("qznavi_maintitle.png")));
    setNaviItemLeftNull();

    mTopView_ = new QZ_HomeAdBanner(this, this);
    mTopView_->setObjectName(QStringLiteral("mTopView"));
    mMidView_ = new QWidget(this);
    mMidView_->setObjectName(QStringLiteral("mMidView"));
    mChildrenImgview_ = new QLabel(mMidView_);
    mChildrenImgview_->setObjectName(QStringLiteral("mChildrenImgview"));
    mChildrenImgview_->setScaledContents(true);
    mChildrenImgview_->setCursor(Qt::PointingHandCursor);
    mDeviceNameLabel_ = new QLabel(mMidView_);
    mDeviceNameLabel_->setObjectName(QStringLiteral("mDeviceNameLabel"));
    mDeviceNameLabel_->setFont(QZ_ViewStyle::systemFont(kNameFontPoints));
    mDeviceNameLabel_->setWordWrap(true);
    mDeviceNameLabel_->setCursor(Qt::PointingHandCursor);
    mIconBackview_ = new QWidget(mMidView_);
    mIconBackview_->setObjectName(QStringLiteral("mIconBackview"));
    mAddDeviceBtn = new QPushButton(mMidView_);
    mAddDeviceBtn->setObjectName(QStringLiteral("mAddDeviceBtn"));
    mAddDeviceBtn->setFlat(true);
    mAddDeviceBtn->setIcon(QIcon(QZ_ViewStyle::image(QStringLiteral("qzmain_add.png"))));
    mAddDeviceBtn->setIconSize(QSize(28, 28));
    mAddDeviceBtn->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    connect(mAddDeviceBtn, &QPushButton::clicked, this, [this] { addDeviceAction(); });
    // QLabel has no click signal, so eventFilter turns a mouse release on the portrait or the name
    // into a tap.
    for (QLabel *label : {mChildrenImgview_, mDeviceNameLabel_})
        label->installEventFilter(this);

    mShortcutBgImgview = new QLabel(this);
    mShortcutBgImgview->setScaledContents(true);
    mShortcutBgImgview->setPixmap(QZ_ViewStyle::image(QStringLiteral("qzmain_stripebg.png")));
    mShortcutScrollview_ = new QZ_PagedScrollArea(this);
    mShortcutScrollview_->setObjectName(QStringLiteral("mShortcutScrollview"));
    mShortcutScrollview_->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    mShortcutScrollview_->viewport()->setAutoFillBackground(false);
    connect(mShortcutScrollview_, &QZ_PagedScrollArea::pageSettled, this, [this] { scrollViewDidEndDecelerating(); });
    mShortcutTopSepView = new QWidget(this);
    // Must come after the banner, the middle bar, the pager and the separator view exist, because
    // it sets the geometry of each without a null check. The subscriptions below come later still,
    // so their handlers find the views in place.
    layoutViews();

    QZ_AppEvent<QZ_DeviceChanged>::subscribe(this, [this](const QZ_DeviceChanged &change) { handleDeviceUpdate(change); });
    QZ_AppEvent<QZ_LogoutDone>::subscribe(this, [this](const QZ_LogoutDone &) { handleLogoutNotification(); });
    QZ_AppEvent<QZ_CompleteProfileOffer>::subscribe(
        this, [this](const QZ_CompleteProfileOffer &offer) { handleScanQRCodeAddDeviceSuccessAction(offer); });
    QZ_AppEvent<QZ_AccompanyChanged>::subscribe(this, [this](const QZ_AccompanyChanged &) { updateSwitchStatus(); });
    hearSecondFamilyPushes();
    hearWatchReplies();

    // The default picture shows until the ads arrive.
    mTopView_->httpCall_getAd();
    mTopView_->fillAdViews();
}

void QZ_MainViewController::layoutViews()
{
    const int width = this->width();
    const BannerFrames frames = bannerFrames(mAdHidden);
    mTopView_->setGeometry(frames.top);
    // Every layout pass starts the strip over at its first picture.
    mTopView_->mAdScrollView()->scrollToPage(0);
    mMidView_->setGeometry(frames.mid);
    const int middle = (kMidViewHeight - kChildPortraitSide) / 2;
    mChildrenImgview_->setGeometry(8, middle, kChildPortraitSide, kChildPortraitSide);
    mDeviceNameLabel_->setGeometry(8 + kChildPortraitSide + 6, 0, kNameWidth, kMidViewHeight);
    // QRect::right() is the last column inside the rectangle, hence the + 1. The label starts at 8
    // + 44 + 6 = 58 and is 72 wide, so right() is 129 and the strip's holder starts at 130; on a
    // view 320 wide it gets 320 - 40 - 130 = 150.
    const int holderLeft = mDeviceNameLabel_->geometry().right() + 1;
    mIconBackview_->setGeometry(holderLeft, 0, width - kAddButtonWidth - holderLeft, kMidViewHeight);
    mAddDeviceBtn->setGeometry(width - kAddButtonWidth, 0, kAddButtonWidth, kMidViewHeight);
    // The pager reaches the bottom of the tab's view.
    mShortcutScrollview_->setGeometry(frames.pager);
    // The stripes share the pager's frame and lie below it; they show through because the pager
    // and its pages are transparent.
    mShortcutBgImgview->setGeometry(mShortcutScrollview_->geometry());
    mShortcutBgImgview->lower();
    qDeleteAll(mShortcutTopSepView->children());
    mShortcutTopSepView->setGeometry(frames.separator);
    QZ_CommonViewMethod::drawHorizontalSepLineInBackViewWithLineColor(QRectF(0, 0, width, kSeparatorHeight),
                                                                     mShortcutTopSepView, {});
    // The separator covers the top 3 pixels of the pager's own frame, so it has to lie above the
    // pager to be seen.
    mShortcutTopSepView->raise();
}

// Works out the four frames without moving anything. With the ad hidden everything shifts up by
// kTopViewHeight: the banner lies just above the view, the middle bar starts at 0 and the pager
// gains the banner's height. A view too short for the bars gives the pager a height of 0 rather
// than a negative one.
QZ_MainViewController::BannerFrames QZ_MainViewController::bannerFrames(bool adHidden) const
{
    const int width = this->width();
    const int top = adHidden ? -kTopViewHeight : 0;
    const int pagerTop = top + kTopViewHeight + kMidViewHeight;
    return {QRect(0, top, width, kTopViewHeight), QRect(0, top + kTopViewHeight, width, kMidViewHeight),
            QRect(0, pagerTop, width, qMax(0, height() - pagerTop)), QRect(0, pagerTop, width, kSeparatorHeight)};
}

void QZ_MainViewController::resizeEvent(QResizeEvent *event)
{
    QZ_BaseViewController::resizeEvent(event);
    // Qt can deliver a resize before viewDidLoad has created the views that layoutViews touches.
    if (!isViewLoaded())
        return;
    const bool widthChanged = event->oldSize().width() != event->size().width();
    layoutViews();
    // Pages take their size when they are built, so a new width means building them again, after
    // layoutViews has given the pager its new frame. initDeviceInfoView blanks the name and
    // portrait, which is why updateDeviceInfoView follows it. A change of height alone keeps the
    // pages and just brings the current one back into place.
    if (widthChanged && !mWearArray_.isEmpty()) {
        initDeviceInfoView();
        initShortcutView();
        updateDeviceInfoView();
        updateShortcutScroll();
    } else {
        updateShortcutScroll();
    }
}

void QZ_MainViewController::viewWillAppear()
{
    mSecondFamilyPanel->tabWillAppear();
    mTopView_->showFirstPage();
    reloadUnlessWatchesShown();
    if (QZ_HomeGuideView::appIsFirstShowMain())
        showGuide();
    mStoryToyPanel->tabWillAppear();
    // Paired with endLogPageView in viewWillDisappear; both must pass the same page name.
    QZ_AnalyticsService::shared().beginLogPageView(QStringLiteral("H"));
}

void QZ_MainViewController::reloadUnlessWatchesShown()
{
    // The flag is set only for a logged-in account with at least one watch. Until then every
    // appearance reads the list and rebuilds strip and pages; afterwards an appearance just
    // repaints the middle bar, and changes arrive through handleDeviceUpdate.
    if (!mHasLoadWatch_) {
        refreshDataFromLib();
        initDeviceInfoView();
        initShortcutView();
        // The rebuilt pages show the entry the strip selects.
        if (!hasCurrentEntry())
            mCurWearIndex_ = 0;
        updateShortcutScroll();
    }
    // Needed in both cases: after a rebuild it fills the name and portrait that initDeviceInfoView
    // has reset, and otherwise it picks up changes made while the tab was away.
    updateDeviceInfoView();
}

void QZ_MainViewController::viewWillDisappear()
{
    mStoryToyPanel->tabWillDisappear();
    QZ_AnalyticsService::shared().endLogPageView(QStringLiteral("H"));
}

// ---- Entries ----

void QZ_MainViewController::refreshDataFromLib()
{
    QZLib *lib = QZLib::shareQZ();
    const bool loggedIn = lib->hasLoginSuccess();
    if (loggedIn)
        setRightBarItems({});
    else
        showLoginButton();
    // Only the data changes here. Until the caller rebuilds, strip and pages still show the former
    // list and mCurWearIndex_ may point past the new one, so callers must set the index and redraw
    // as needed.
    mWearArray_ = QZ_HomeDeviceEntries::refreshDataFromLib();
    mHasLoadWatch_ = loggedIn && !lib->getWatchList().isEmpty();
}

void QZ_MainViewController::showLoginButton(const QColor &color)
{
    QPushButton *login = createNaviRightBtnWithSelector(QZ_Localizable::text("登录"), [this] { loginAction(); });
    // An invalid colour leaves the button's usual look; a failed login passes a colour to make the
    // button stand out.
    if (color.isValid())
        login->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; color: %1; }")
                                 .arg(color.name()));
}

// The index can outlive the list it was chosen from, for example after devices were removed, so
// code that reads the current entry asks here first. An empty list has no current entry.
bool QZ_MainViewController::hasCurrentEntry() const
{
    return mCurWearIndex_ >= 0 && mCurWearIndex_ < mWearArray_.size();
}

QVariantMap QZ_MainViewController::currentEntry() const
{
    return hasCurrentEntry() ? mWearArray_.at(mCurWearIndex_).toMap() : QVariantMap();
}

// The first match wins, and -1 means that no entry has this imei; callers must not use that as an
// index.
int QZ_MainViewController::indexOfImei(const QString &imei) const
{
    for (int i = 0; i < mWearArray_.size(); ++i)
        if (QZ_HomeDeviceEntries::imei(mWearArray_.at(i).toMap()) == imei)
            return i;
    return -1;
}

// ---- Tab strip ----

void QZ_MainViewController::initDeviceInfoView()
{
    // The neutral name and portrait are set before the check for an empty list, so that a list
    // without entries does not keep showing the former device.
    mDeviceNameLabel_->clear();
    mPortraitName = QStringLiteral("qz_defaultHead.png");
    mChildrenImgview_->setPixmap(QZ_ViewStyle::image(mPortraitName));
    delete mIconScrollview_;
    // Other methods test this pointer to learn whether there is a strip, so it must not keep the
    // deleted address when the list is empty.
    mIconScrollview_ = nullptr;
    if (mWearArray_.isEmpty())
        return;
    QList<QZ_DeviceTabStrip::Icons> icons;
    for (const QVariant &entry : std::as_const(mWearArray_))
        icons << QZ_HomeDeviceEntries::tabIcons(entry.toMap());
    mIconScrollview_ = new QZ_DeviceTabStrip(mIconBackview_, icons, [this](QPushButton *b) { selectOneDeviceAction(b); });
}

// Changes pictures on the existing strip, which keeps its tabs and selection. It relies on the
// list having the same entries in the same order as when initDeviceInfoView built the strip.
void QZ_MainViewController::updateDeviceIconImage()
{
    if (!mIconScrollview_)
        return;
    for (int i = 0; i < mWearArray_.size(); ++i) {
        const QVariantMap entry = mWearArray_.at(i).toMap();
        // Second-family tabs keep their pictures.
        if (QZ_HomeDeviceEntries::type(entry) != QZ_HomeDeviceEntries::SecondFamily)
            mIconScrollview_->setIcons(i, QZ_HomeDeviceEntries::tabIcons(entry));
    }
}

void QZ_MainViewController::updateDeviceInfoView()
{
    if (mWearArray_.isEmpty())
        return;
    // An index beyond the list shows the first entry.
    const QVariantMap entry = hasCurrentEntry() ? currentEntry() : mWearArray_.first().toMap();
    const QVariantMap value = QZ_HomeDeviceEntries::value(entry);
    const QString name = QZ_HomeDeviceEntries::displayName(entry);
    // A long name wraps between its words, then takes a smaller font, rather than run under the device tabs.
    mDeviceNameLabel_->setFont(nameFontFitting(name, QSize(kNameWidth, kMidViewHeight)));
    mDeviceNameLabel_->setText(name);
    const int type = QZ_HomeDeviceEntries::type(entry);
    QString picture;
    if (type == QZ_HomeDeviceEntries::Watch) {
        // The device pixel ratio is passed along so that the photo can be made for the screen's
        // real resolution. A null pixmap means there is no usable photo, and a default head chosen
        // from the watch's data takes its place.
        const QPixmap photo = QZ_WatchPortrait::roundPhoto(value, kChildPortraitSide, mChildrenImgview_->devicePixelRatioF());
        if (photo.isNull())
            picture = QZ_WatchPortrait::defaultHeadName(value);
        else
            mChildrenImgview_->setPixmap(photo);
    } else if (type == QZ_HomeDeviceEntries::StoryToy) {
        picture = QStringLiteral("qzmain_vedeveve.png");
    } else if (type == QZ_HomeDeviceEntries::SecondFamily) {
        picture = QStringLiteral("qzmain_rx27head_n.png");
    } else {
        picture = QStringLiteral("qz_defaultHead.png");
    }
    // The name stays empty when a watch's own photo is shown; the test below then leaves that
    // photo alone instead of replacing it with a named picture.
    mPortraitName = picture;
    if (!picture.isEmpty())
        mChildrenImgview_->setPixmap(QZ_ViewStyle::image(picture));
    // The strip may be missing, and just after a refresh the list may be longer than the strip, so
    // the index is checked against both before a button is taken.
    if (mIconScrollview_ && hasCurrentEntry() && mCurWearIndex_ < mIconScrollview_->buttons().size())
        mIconScrollview_->selectButton(mIconScrollview_->buttons().at(mCurWearIndex_));
    if (type == QZ_HomeDeviceEntries::Watch)
        updateSwitchStatus();
}

void QZ_MainViewController::selectOneDeviceAction(QPushButton *button)
{
    if (!mIconScrollview_)
        return;
    // A tap on the current tab still brings its page back, wherever the pages stand.
    if (button != mIconScrollview_->selectedButton()) {
        mIconScrollview_->selectButton(button);
        // Tags count up from kFirstTag in list order: a tag of kFirstTag + 2 gives entry 2. A tag
        // past the end of the list falls back to the first entry.
        const int index = button->property("tag").toInt() - QZ_DeviceTabStrip::kFirstTag;
        mCurWearIndex_ = index < mWearArray_.size() ? index : 0;
        updateDeviceInfoView();
    }
    // The pages slide there as a phone's do, past the ones between, rather than jump.
    mShortcutScrollview_->scrollToPage(mCurWearIndex_, QZ_PagedScrollArea::kSettleMsecs);
}

// ---- Pages ----

void QZ_MainViewController::initShortcutView()
{
    // The story toy's page outlives the pages.
    QZ_MMShortcutView *storyPage = mStoryToyPanel->mMMFunctionView();
    // A QScrollArea owns its widget and destroys it along with itself, so the story page is taken
    // out before clearPages. takeWidget leaves it without a parent, and a widget without a parent
    // is a window of its own; hiding it and putting it under this tab prevents that and keeps it
    // owned until it is used again.
    for (QScrollArea *page : std::as_const(mShortcutViewArr_)) {
        if (storyPage && page->widget() == storyPage) {
            page->takeWidget();
            storyPage->hide();
            storyPage->setParent(this);
        }
    }
    mShortcutViewArr_.clear();
    mShortcutScrollview_->clearPages();
    // Read after layoutViews has run, since the pages and the grids in them are built to exactly
    // this size.
    const QSize pageSize = mShortcutScrollview_->size();
    for (int i = 0; i < mWearArray_.size(); ++i) {
        const QVariantMap entry = mWearArray_.at(i).toMap();
        QScrollArea *page = newClearScrollArea(nullptr);
        page->setObjectName(QStringLiteral("page_%1").arg(i));
        // A scroll area gets its wheel events through its viewport, so the filter sits there and
        // eventFilter compares against page->viewport().
        page->viewport()->installEventFilter(this);
        const QRect frame(0, 0, pageSize.width(), pageSize.height());
        // The callbacks below hold this guarded pointer, so a tap reported after the tab is
        // destroyed does nothing, and the grid gets 0 as its answer.
        QPointer<QZ_MainViewController> self(this);
        QWidget *child = nullptr;
        switch (QZ_HomeDeviceEntries::type(entry)) {
        case QZ_HomeDeviceEntries::Watch:
        case QZ_HomeDeviceEntries::AddWatch: {
            auto *grid = new QZ_ShortcutView(frame, QZ_HomeDeviceEntries::functionIds(entry));
            grid->setMDelegate([self](int id) { return self ? self->QZ_ShortcutView_ClickFunciton(id) : 0; });
            const QVariantMap status = getOneDeviceAllStatus(QZ_HomeDeviceEntries::imei(entry));
            // The entry for adding a watch uses the same grid but has no settings to show, and a
            // watch whose settings are not known yet keeps the grid's initial look.
            if (QZ_HomeDeviceEntries::type(entry) == QZ_HomeDeviceEntries::Watch && !status.isEmpty())
                grid->changeOneBtnStatus(status);
            child = grid;
            break;
        }
        case QZ_HomeDeviceEntries::SecondFamily:
            if (QZ_SecondFamily *family = QZ_SecondFamily::installed())
                child = family->createShortcutView(frame, [self](int tag, QAbstractButton *button) {
                    if (self)
                        self->QZ_RX27ShortcutView_SelectFunctionIDWithBtn(tag, button);
                });
            break;
        case QZ_HomeDeviceEntries::StoryToy:
            child = mStoryToyPanel->page(frame, this);
            break;
        default:
            break;
        }
        if (child) {
            child->setAttribute(Qt::WA_TranslucentBackground);
            page->setWidget(child);
            // A widget given to a scroll area that is already visible does not appear by itself,
            // and the reused story page was hidden above, so both need an explicit show.
            child->show();
        }
        // A page without a child, for instance when no second family is installed, is still added;
        // leaving it out would shift all later pages against their tabs.
        mShortcutScrollview_->addPage(page);
        mShortcutViewArr_ << page;
    }
}

void QZ_MainViewController::updateShortcutScroll()
{
    mShortcutScrollview_->scrollToPage(mCurWearIndex_);
}

bool QZ_MainViewController::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == mChildrenImgview_ || watched == mDeviceNameLabel_) && event->type() == QEvent::MouseButtonRelease) {
        checkOneWatchInfoAction();
        return true;
    }
    // An upward or downward wheel on a function page scrolls it, and past its ends it stands for
    // the pull of a touch screen.
    if (event->type() == QEvent::Wheel) {
        for (QScrollArea *page : std::as_const(mShortcutViewArr_)) {
            if (watched != page->viewport())
                continue;
            // A usual wheel notch gives 120, so one notch moves the page by 60 pixels. A purely
            // sideways wheel gives 0 here and goes on to its normal handling.
            const int dy = static_cast<QWheelEvent *>(event)->angleDelta().y();
            if (dy == 0)
                return false;
            // The scroll bar clamps the value to its range, but scrollViewDidScroll gets the raw
            // offset. At the top a notch upwards gives 0 - 60 = -60, and that negative number is
            // how a pull past the edge is told from ordinary scrolling.
            const int offset = page->verticalScrollBar()->value() - dy / 2;
            page->verticalScrollBar()->setValue(offset);
            scrollViewDidScroll(page, offset);
            return true;
        }
    }
    return QZ_BaseViewController::eventFilter(watched, event);
}

void QZ_MainViewController::scrollViewDidEndDecelerating()
{
    // Guards the division below against a pager that has no width yet.
    const int width = mShortcutScrollview_->width();
    if (width <= 0)
        return;
    // The pages lie side by side, each as wide as the pager: at a width of 320 a scroll value of
    // 640 is page 2. The index has to be set first, because updateDeviceInfoView takes the name,
    // portrait and tab from it.
    mCurWearIndex_ = mShortcutScrollview_->horizontalScrollBar()->value() / width;
    updateDeviceInfoView();
}

// ---- Grid states ----

QVariantMap QZ_MainViewController::getOneDeviceAllStatus(const QString &imei) const
{
    return imei.isEmpty() ? QVariantMap() : QZLib::shareQZ()->getOneTrackerSetInfo(imei);
}

void QZ_MainViewController::updateSwitchStatus()
{
    // The list can be refreshed before the pages are rebuilt, so the index is checked against
    // both.
    if (!hasCurrentEntry() || mCurWearIndex_ >= mShortcutViewArr_.size())
        return;
    const QVariantMap entry = currentEntry();
    if (QZ_HomeDeviceEntries::type(entry) != QZ_HomeDeviceEntries::Watch)
        return;
    // The grid sits below the page's viewport and not directly below the page; findChild searches
    // all levels by default and so still finds it.
    if (auto *grid = mShortcutViewArr_.at(mCurWearIndex_)->findChild<QZ_ShortcutView *>())
        grid->changeOneBtnStatus(getOneDeviceAllStatus(QZ_HomeDeviceEntries::imei(entry)));
}

// Looks the page up by imei, so it does not depend on which entry is current. It stops at the
// first watch that matches and does nothing for an unknown imei.
void QZ_MainViewController::updateWatchBeltStatusWithImei(const QString &imei)
{
    for (int i = 0; i < mWearArray_.size() && i < mShortcutViewArr_.size(); ++i) {
        const QVariantMap entry = mWearArray_.at(i).toMap();
        if (QZ_HomeDeviceEntries::type(entry) != QZ_HomeDeviceEntries::Watch || QZ_HomeDeviceEntries::imei(entry) != imei)
            continue;
        if (auto *grid = mShortcutViewArr_.at(i)->findChild<QZ_ShortcutView *>())
            grid->changeOneBtnStatus(getOneDeviceAllStatus(imei));
        return;
    }
}

// ---- Notifications ----

void QZ_MainViewController::handleDeviceUpdate(const QZ_DeviceChanged &change)
{
    if (!isViewLoaded())
        return;
    // The imei is noted before the refresh because positions may shift. With watches A, B and C
    // and B current at 1, removing A leaves B and C, and the lookup gives 0, which is still B. If
    // B itself was removed the lookup gives -1, and qMax turns that into the first entry.
    const QString currentImei = QZ_HomeDeviceEntries::imei(currentEntry());
    refreshDataFromLib();
    mCurWearIndex_ = qMax(0, indexOfImei(currentImei));
    switch (change.what) {
    case QZ_DeviceChanged::What::Settings:
        // Only the grid of the watch on show is repainted here; a change to another watch's
        // settings leaves its grid as it is.
        if (!change.imei.isEmpty() && change.imei == QZ_HomeDeviceEntries::imei(currentEntry()))
            updateWatchBeltStatusWithImei(change.imei);
        break;
    case QZ_DeviceChanged::What::Added:
    case QZ_DeviceChanged::What::Deleted:
        // The number of entries has changed, so strip and pages are both rebuilt to keep their
        // positions matching. The name and the tab selection follow, since the rebuild has reset
        // them.
        initDeviceInfoView();
        initShortcutView();
        updateDeviceInfoView();
        updateShortcutScroll();
        break;
    case QZ_DeviceChanged::What::Shortcut:
        // A grid takes its function ids when it is created, so new shortcuts need new pages. The
        // tabs stay and just get fresh pictures.
        initShortcutView();
        updateShortcutScroll();
        updateDeviceIconImage();
        break;
    case QZ_DeviceChanged::What::Modified:
    case QZ_DeviceChanged::What::Portrait:
        // The entries and their functions are unchanged, so repainting the middle bar is enough
        // and the pages are kept.
        updateDeviceInfoView();
        updateShortcutScroll();
        break;
    }
}

void QZ_MainViewController::handleLogoutNotification()
{
    if (!isViewLoaded())
        return;
    // The tab is brought to its logged-out state before the login screen opens, so what lies
    // behind that screen no longer shows the former account's devices.
    refreshDataFromLib();
    initDeviceInfoView();
    initShortcutView();
    QZLib::shareQZ()->gotoLoginWithLastUI(routerLastUI());
}

void QZ_MainViewController::hearWatchReplies()
{
    // The tab follows whichever watch is current: it hears every watch and checks the imei itself.
    hearReply(QZ_SocketLogin::kLoginReplyWord, [this](const QZ_ReplyEvent &reply) {
        if (reply.succeeded()) {
            setRightBarItems({});
            // The login screen covered this tab without hiding it: it shows again now.
            reloadUnlessWatchesShown();
        } else
            showLoginButton(QZ_AppColors::kActionBlue);
    });
    // The reply is not checked for its imei: repainting reads the current entry again, so an
    // avatar for another watch does no more than redraw the same picture.
    hearReply(QZ_SocketWearerAvatar::kAvatarDownloadWord, [this](const QZ_ReplyEvent &) { updateDeviceInfoView(); });
    hearReply(QZ_SocketWishes::kWishesPushWord, [this](const QZ_ReplyEvent &reply) {
        const QString imei = reply.userInfo.value(QZ_SocketKeys::kImei).toString();
        // A push for a watch that is not on show is passed over here.
        if (hasCurrentEntry() && imei == QZ_HomeDeviceEntries::imei(currentEntry()))
            updateWatchBeltStatusWithImei(imei);
    });
}
