/*
 * Builds the account menu as data first and widgets second. sectionsFor turns the login state,
 * login type and edition into sections of row records, modifyViewDisplay stores them, and
 * reloadData lays out a new content widget from them. A tap carries only its section and row,
 * which are looked up in the same records to choose the action. The records and the widgets must
 * therefore be replaced together, and the height rules must agree with the order in which the
 * sections are built. Appearing and logging out rebuild the records; a resize only lays them out
 * again.
 */
#include "QZ_MineViewController.h"

#include "QZ_SocketKeys.h"
#include "QZLib.h"
#include "QZ_AnalyticsService.h"
#include "QZ_AppColors.h"
#include "QZ_FMDBEngine.h"
#include "QZ_GlobalData.h"
#include "QZ_Localizable.h"
#include "QZ_MineCustomTableViewCell.h"
#include "QZ_NavigationController.h"
#include "QZ_Notifier.h"
#include "QZ_PersonalInfoViewController.h"
#include "QZ_ScreenFactoryTable.h"
#include "QZ_SelectMapViewController.h"
#include "QZ_SessionNotices.h"
#include "QZ_SystemConfig.h"
#include "QZ_ViewStyle.h"

#include <QScrollArea>
#include <QScrollBar>

namespace {
constexpr int kOwnAccount = 1;
constexpr int kSingleSectionHeader = 20;
// Space for three rows of 50. The logged-out section has two at most, the notice and the about
// row.
constexpr int kSingleSectionRowsRoom = 150;
constexpr int kHeader = 1;
constexpr int kFooter = 14;

// The record is what makeCell draws from and what didSelectRowAtIndexPath acts on. The title is
// translated here, so a record holds the text in the language of the moment it was built.
QVariantMap menuRow(int id, const char *title, const char *image)
{
    return {{QStringLiteral("title"), QZ_Localizable::text(title)},
            {QStringLiteral("image"), QString::fromLatin1(image)},
            {QZ_SocketKeys::kId, id}};
}

// An index outside the list gives an empty map, which callers can take as "no such row" because
// menuRow always fills three keys.
QVariantMap rowRecord(const QVariantList &sections, int section, int row)
{
    if (section < 0 || section >= sections.size())
        return {};
    const QVariantList rows = sections.at(section).toList();
    return row >= 0 && row < rows.size() ? rows.at(row).toMap() : QVariantMap();
}
} // namespace

QZ_MineViewController::QZ_MineViewController(QWidget *parent) : QZ_BaseViewController(parent)
{
    setObjectName(QStringLiteral("QZ_MineViewController"));
}

void QZ_MineViewController::viewDidLoad()
{
    QZ_BaseViewController::viewDidLoad();
    setTitle(QZ_Localizable::text("我的"));
    setNaviItemLeftNull();
    setAutoFillBackground(true);
    // reloadData gives this same palette to each new content widget, so the ground matches across
    // the list.
    QPalette ground = palette();
    ground.setColor(QPalette::Window, QZ_AppColors::kPageBeige);
    setPalette(ground);

    mTableview_ = new QScrollArea(this);
    mTableview_->setObjectName(QStringLiteral("mTableview"));
    mTableview_->setFrameShape(QFrame::NoFrame);
    mTableview_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mTableview_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The content keeps the size reloadData computes for it, rather than being stretched to the
    // viewport.
    mTableview_->setWidgetResizable(false);
    mTableview_->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    mTableview_->viewport()->setAutoFillBackground(false);

    // Logging out may happen while this tab is already showing, when viewWillAppear would not run
    // to refresh the list.
    QZ_AppEvent<QZ_LogoutDone>::subscribe(this, [this](const QZ_LogoutDone &) { modifyViewDisplay(); });
}

void QZ_MineViewController::viewWillAppear()
{
    QZ_BaseViewController::viewWillAppear();
    modifyViewDisplay();
    // Paired with the end call in viewWillDisappear; both must use the same page name.
    QZ_AnalyticsService::shared().beginLogPageView(QStringLiteral("MD"));
}

void QZ_MineViewController::viewWillDisappear()
{
    QZ_BaseViewController::viewWillDisappear();
    QZ_AnalyticsService::shared().endLogPageView(QStringLiteral("MD"));
}

void QZ_MineViewController::resizeEvent(QResizeEvent *event)
{
    QZ_BaseViewController::resizeEvent(event);
    // A resize can arrive before viewDidLoad has made the list.
    if (!mTableview_)
        return;
    // The list keeps its top and reaches the bottom of the screen.
    mTableview_->setGeometry(0, 0, width(), height());
    // Row widths are fixed when the rows are made, so a new width needs new rows. The records
    // themselves are reused.
    reloadData();
}

// For an own account outside the oversea type the result is personal information alone, then the
// functions, then notice, customer service and about, then logout. Other login types lose the
// first section and the password row, so their section 0 is the functions.
QVariantList QZ_MineViewController::sectionsFor(bool logged, int loginType)
{
    const QZ_SystemConfig *config = QZ_SystemConfig::shareSystemConfig();
    const bool oversea = config->isOverseaType();
    QVariantList information;
    if (!oversea)
        information << menuRow(Notice, "公告", "qzmine_messageti.png");
    if (logged && !oversea)
        information << menuRow(CustomerService, "在线客服", "qzmine_onLine.png");
    information << menuRow(About, "关于", "qzmine_about.png");
    // Logged out, the information rows are the entire list.
    if (!logged)
        return {information};

    const bool ownAccount = loginType == kOwnAccount;
    QVariantList functions;
    if (config->getVersionType() != QZ_SystemConfig::kEditionCustomer4)
        functions << menuRow(MyMessages, "我的消息", "qzmine_mymessage.png");
    functions << menuRow(CleanCache, "清除缓存", "qzmine_cleanBuf.png");
    if (ownAccount)
        functions << menuRow(ChangePassword, "修改密码", "qzmine_change_password.png");
    if (config->watchHasSelectMapFunction(QVariantMap()))
        functions << menuRow(SelectMap, "选择地图类型", "qzmine_selectMap.png");

    QVariantList sections;
    if (ownAccount)
        sections << QVariant(QVariantList{menuRow(PersonalInfo, "个人信息", "qzmine_perinfomation.png")});
    // Each list is wrapped in a QVariant so that it goes in as one section. Without the wrapper,
    // QList's << would append its rows one by one to the sections.
    sections << QVariant(functions) << QVariant(information)
             << QVariant(QVariantList{menuRow(Logout, "退出", "qzmine_esc.png")});
    return sections;
}

void QZ_MineViewController::modifyViewDisplay()
{
    setRightBarItems({});
    QZLib *lib = QZLib::shareQZ();
    const bool logged = lib->hasLoginSuccess();
    // The records must be in place before reloadData runs, since it reads only mTableData_.
    mTableData_ = sectionsFor(logged, lib->getLoginType());
    // The bar is never drawn, but wheel scrolling goes through it; disabling it keeps the
    // logged-out list still.
    if (mTableview_)
        mTableview_->verticalScrollBar()->setEnabled(logged);
    reloadData();
}

int QZ_MineViewController::tableViewNumberOfRowsInSection(int section) const
{
    return section >= 0 && section < mTableData_.size() ? int(mTableData_.at(section).toList().size()) : 0;
}

// Repeats the condition under which sectionsFor puts personal information first, without looking
// at the record. If that section moves or its condition changes, this test has to change with it.
int QZ_MineViewController::heightForRowAtIndexPath(int section, int) const
{
    const QZLib *lib = QZLib::shareQZ();
    if (lib->hasLoginSuccess() && section == 0 && lib->getLoginType() == kOwnAccount)
        return kPersonalInfoRowHeight;
    return kRowHeight;
}

int QZ_MineViewController::heightForHeaderInSection(int) const
{
    return mTableData_.size() < 2 ? kSingleSectionHeader : kHeader;
}

int QZ_MineViewController::heightForFooterInSection(int) const
{
    if (mTableData_.size() >= 2)
        return kFooter;
    // The one section's footer fills the list below its rows.
    const int tableHeight = mTableview_ ? mTableview_->height() : height();
    // With a 600 high list the footer is 600 - 150 - 20 = 430. Two rows then give 20 + 100 + 430 =
    // 550, which leaves nothing to scroll. A list lower than 170 gets no footer.
    return qMax(0, tableHeight - kSingleSectionRowsRoom - kSingleSectionHeader);
}

// The cell comes back without a parent; reloadData hands it to the content widget, which then owns
// it.
QZ_MineFunctionCell *QZ_MineViewController::makeCell(const QVariantMap &record, int height)
{
    const QString title = record.value(QStringLiteral("title")).toString();
    const QString image = record.value(QStringLiteral("image")).toString();
    if (record.value(QZ_SocketKeys::kId).toInt() != MyMessages)
        return new QZ_MineFunctionCell(image, title, height);

    auto *cell = new QZ_MineCustomTableViewCell(image, title, height);
    // Asked anew for each build, so the marker is as fresh as the last reload. An empty imei means
    // no unread message, and the row stays without its marker.
    const QString imei = QZ_FMDBEngine::shareQZFMDBEngine()->queryUnreadPushMsg();
    if (imei.isEmpty())
        return cell;
    QZ_GlobalData *data = QZ_GlobalData::shareQZData();
    // The head image is looked up by wear id, so the imei is converted first. A watch without a
    // picture of its own gets the default one chosen by its imei.
    const QImage head = data->getOneDeviceHeadImg(data->imeiToWearID(imei));
    cell->showUnreadMarker(head.isNull() ? QZ_ViewStyle::image(data->getDefaultBorderHeadImg(imei))
                                         : QPixmap::fromImage(head));
    return cell;
}

void QZ_MineViewController::reloadData()
{
    if (!mTableview_)
        return;
    // Filled while detached and handed over in one step at the end, so the old list stays up until
    // the new one is complete.
    auto *content = new QWidget;
    content->setAutoFillBackground(true);
    content->setPalette(palette());
    mCells.clear();
    const int width = mTableview_->viewport()->width();
    int y = 0;
    for (int section = 0; section < mTableData_.size(); ++section) {
        // y runs down the list. With an own account the first header takes 1, the personal row
        // sits at 1 to 101 and the footer ends at 115, so after the next header the first function
        // row is at 116.
        y += heightForHeaderInSection(section);
        QList<QPointer<QZ_MineFunctionCell>> cells;
        for (int r = 0; r < tableViewNumberOfRowsInSection(section); ++r) {
            const int height = heightForRowAtIndexPath(section, r);
            QZ_MineFunctionCell *cell = makeCell(rowRecord(mTableData_, section, r), height);
            cell->setParent(content);
            cell->setGeometry(0, y, width, height);
            // Only the position is captured. It stays right because new records are followed at
            // once by new rows.
            connect(cell, &QZ_MineFunctionCell::tapped, this, [this, section, r] { didSelectRowAtIndexPath(section, r); });
            cells << cell;
            y += height;
        }
        mCells << cells;
        y += heightForFooterInSection(section);
    }
    content->resize(width, y);
    // The old rows go with the old content widget.
    mTableview_->setWidget(content);
}

// Rows are held through QPointer, so one that has been deleted reads as nullptr instead of a
// dangling pointer.
QZ_MineFunctionCell *QZ_MineViewController::cellForRowAtIndexPath(int section, int row) const
{
    if (section < 0 || section >= mCells.size() || row < 0 || row >= mCells.at(section).size())
        return nullptr;
    return mCells.at(section).at(row);
}

void QZ_MineViewController::didSelectRowAtIndexPath(int section, int row)
{
    const QVariantMap record = rowRecord(mTableData_, section, row);
    // Needed before the switch: a missing id converts to 0, which is PersonalInfo, so a position
    // outside the list would otherwise open that screen.
    if (record.isEmpty())
        return;
    QZLib *lib = QZLib::shareQZ();
    QZ_ScreenFactoryTable &screens = QZ_ScreenFactoryTable::shared();
    switch (record.value(QZ_SocketKeys::kId).toInt()) {
    case PersonalInfo:
        pushScreen(new QZ_PersonalInfoViewController);
        break;
    case MyMessages:
        // Opens nothing until the push-message list is registered.
        pushScreen(screens.createNamedScreen(QStringLiteral("QZ_PushMsgViewController")));
        break;
    case CleanCache:
        askToCleanCache();
        break;
    case ChangePassword:
        // Over the whole window, as every function screen: inside this screen it would sit under
        // the Mine tab's own bar.
        lib->gotoModelFunctionWithLastUIWithDeviceInfo(QZ_FunctionId::Password, window(), QVariant());
        break;
    case SelectMap:
        pushScreen(new QZ_SelectMapViewController);
        break;
    case Notice: {
        QZ_WebPage page;
        page.newsPage = QStringLiteral("messageList.html");
        page.title = QZ_Localizable::text("公告");
        pushScreen(screens.createWebPage(page));
        break;
    }
    case CustomerService:
        lib->gotoModelFunctionWithLastUIWithDeviceInfo(QZ_FunctionId::CustomerService, navigationController(),
                                                       QVariant());
        break;
    case About:
        pushScreen(screens.createNamedScreen(QStringLiteral("QZ_AboutViewController")));
        break;
    case Logout:
        exitBtnAction();
        break;
    default:
        break;
    }
}

void QZ_MineViewController::askToCleanCache()
{
    // One sentence to translate: English cannot be joined from the Chinese pieces.
    const QString message = QZ_Localizable::text("清除缓存将删除您与手表的语音聊天等信息,确认删除吗?");
    // The answer comes later, possibly after this screen is gone; the guarded pointer then turns
    // null and the answer is dropped.
    QPointer<QZ_MineViewController> self(this);
    QZ_Notifier::instance().showAlert(QZ_Localizable::text("温馨提示"), message,
                                      {QZ_Localizable::text("取消"), QZ_Localizable::text("确定")}, [self](int index) {
        if (self)
            self->alertViewClickedButtonAtIndex(kCleanCacheAlertTag, index);
    });
}

void QZ_MineViewController::alertViewClickedButtonAtIndex(int tag, int buttonIndex)
{
    // Index 1 is the confirm button, the second in the list given to showAlert; cancelling is 0
    // and changes nothing.
    if (tag != kCleanCacheAlertTag || buttonIndex != 1)
        return;
    QZLib::shareQZ()->cleanBuffer();
    QZ_Notifier::instance().showToast(QZ_Localizable::text("清除成功"));
}

void QZ_MineViewController::exitBtnAction()
{
    // The list is not rebuilt here; that follows from the QZ_LogoutDone subscription.
    QZLib::shareQZ()->qzLogout();
}
