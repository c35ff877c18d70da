/*
 * Keeps a scrolling list of homes in step with the manager's configuration and starts adding,
 * editing and deleting them. Everything visible goes through refresh(), which copies and sorts the
 * homes, matches the number of rows to them and fills each row. Rows are known by index, so row i,
 * its position and mHomes.at(i) have to agree; rows are therefore added and removed only at the
 * end. A deletion runs from a row's strip through a question to the manager, and the list changes
 * only after a successful answer arrives. mDeleteState is shared by all rows, and refresh()
 * carries it to them.
 */
#include "QZ_NewHomeSchoolHomeAddressListPageViewController.h"

#include "QZ_HomeSchoolCellParts.h"
#include "QZ_HomeSchoolLog.h"
#include "QZ_HomeSchoolNotices.h"
#include "QZ_HomeSchoolPlaces.h"
#include "QZ_KeyWindow.h"
#include "QZ_Localizable.h"
#include "QZ_NewHomeSchoolConfigModel.h"
#include "QZ_NewHomeSchoolHomeAddressInfoPageViewController.h"
#include "QZ_NewHomeSchoolManager.h"
#include "QZ_Notifier.h"
#include "QZ_SocketEngine.h"
#include "QZ_SocketKeys.h"
#include "RVZPromptView.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>

#include <algorithm>

namespace Parts = QZ_HomeSchoolCellParts;
namespace Places = QZ_HomeSchoolPlaces;

namespace {
// Index of "确定" in the button list of the delete question; "取消" is 0.
constexpr int kConfirm = 1;
const QString kLastUpdateTime = QStringLiteral("lastUpdateTime");

QString textOf(const QVariantMap &place, const QString &key)
{
    return QZ_NewHomeSchoolConfigModel::safeGetDicStr(place, key);
}

// "yyyyMMddHHmmss" texts compare as numbers; others as text, after every number.
bool isNewer(const QString &a, const QString &b)
{
    // An empty text or one with other characters fails the conversion and leaves the flag false.
    // As numbers, 20240102080000 is newer than 20231231235959.
    bool aNumber = false;
    bool bNumber = false;
    const qulonglong aValue = a.toULongLong(&aNumber);
    const qulonglong bValue = b.toULongLong(&bNumber);
    if (aNumber && bNumber)
        return aValue > bValue;
    // Just one side is a number here, and that side counts as newer. Without this rule mixed
    // stamps would have no consistent order, which the sort requires.
    if (aNumber != bNumber)
        return aNumber;
    return a > b;
}
} // namespace

QZ_NewHomeSchoolHomeAddressListPageViewController::QZ_NewHomeSchoolHomeAddressListPageViewController(QWidget *parent)
    : QZ_BaseViewController(parent)
{
}

// A single home without the key leaves the whole list in the manager's order. Only the presence of
// the key is checked, so a home whose stamp is not a number still takes part and lands after the
// numeric ones.
QList<QVariantMap> QZ_NewHomeSchoolHomeAddressListPageViewController::sortedHomes(const QList<QVariantMap> &homes)
{
    const bool allStamped = std::all_of(homes.cbegin(), homes.cend(),
                                        [](const QVariantMap &home) { return home.contains(kLastUpdateTime); });
    if (!allStamped)
        return homes;
    QList<QVariantMap> sorted = homes;
    // Stable, so homes with equal stamps keep the manager's order and don't swap places between
    // refreshes.
    std::stable_sort(sorted.begin(), sorted.end(), [](const QVariantMap &a, const QVariantMap &b) {
        return isNewer(textOf(a, kLastUpdateTime), textOf(b, kLastUpdateTime));
    });
    return sorted;
}

void QZ_NewHomeSchoolHomeAddressListPageViewController::viewDidLoad()
{
    QZ_BaseViewController::viewDidLoad();
    setStyleSheet(QStringLiteral("QZ_NewHomeSchoolHomeAddressListPageViewController { background: white; }"));
    setAttribute(Qt::WA_StyledBackground);
    setTitle(QZ_Localizable::text("家的地址"));
    initView();
    // Subscribed after initView because a successful answer leads to refresh(), which uses the
    // table and the add button without checking them.
    QZ_AppEvent<QZ_HomeSchoolAnswer>::subscribe(this, [this](const QZ_HomeSchoolAnswer &answer) {
        homeSchoolResponse(answer);
    });
}

void QZ_NewHomeSchoolHomeAddressListPageViewController::initView()
{
    mTable = new QScrollArea(this);
    mTable->setObjectName(QStringLiteral("mainTableView"));
    mTable->setFrameShape(QFrame::NoFrame);
    mTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mTable->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area takes ownership of this widget. It has no layout: refresh() places the rows
    // by hand and sets the size that decides how far the list scrolls.
    mTable->setWidget(new QWidget);
    mTable->widget()->setObjectName(QStringLiteral("mainTableContent"));
    mTable->widget()->setStyleSheet(QStringLiteral("#mainTableContent { background: white; }"));

    mControl = new QWidget(this);
    mControl->setObjectName(QStringLiteral("controlView"));
    mBottomLine = Parts::line(mControl);
    mBottomLine->setObjectName(QStringLiteral("bottomLineImageView"));
    mAddButton = new QPushButton(QZ_Localizable::text("增加"), mControl);
    mAddButton->setObjectName(QStringLiteral("addButton"));
    mAddButton->setFont(QZ_ViewStyle::systemFont(16));
    mAddButton->setStyleSheet(QStringLiteral("QPushButton { border: none; color: white; border-image: url(:/images/qzhs_btnenablebg.svg); }"
                                             " QPushButton:disabled { border-image: url(:/images/qzhs_btndisablebg.svg); }"));
    connect(mAddButton, &QPushButton::clicked, this, &QZ_NewHomeSchoolHomeAddressListPageViewController::addButtonAction);
    mDeleteButton = new QPushButton(QZ_Localizable::text("删除"), mControl);
    mDeleteButton->setObjectName(QStringLiteral("deleteButton"));
    mDeleteButton->setFont(QZ_ViewStyle::systemFont(16));
    mDeleteButton->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid %1; border-radius: 22px; background: white; color: %1; }")
                                     .arg(QZ_ViewStyle::accentColor().name()));
    connect(mDeleteButton, &QPushButton::clicked, this, &QZ_NewHomeSchoolHomeAddressListPageViewController::deleteButtonAction);
    layoutPage();
}

void QZ_NewHomeSchoolHomeAddressListPageViewController::layoutPage()
{
    // A resize can arrive before viewDidLoad has built the widgets; initView calls this again once
    // they exist.
    if (!mTable)
        return;
    const int width = this->width();
    // On a page lower than the control bar the table shrinks to nothing instead of getting a
    // negative height.
    const int controlTop = std::max(0, height() - kControlHeight);
    mTable->setGeometry(0, 0, width, controlTop);
    mControl->setGeometry(0, controlTop, width, kControlHeight);
    mBottomLine->setGeometry(0, 0, width, 1);
    // Three gaps of 20 surround the two buttons. At a width of 375 each is 157 wide, starting at
    // 20 and 197; the odd pixel goes to the right margin.
    const int buttonWidth = (width - 20 * 3) / 2;
    mAddButton->setGeometry(20, 10, buttonWidth, 44);
    mDeleteButton->setGeometry(40 + buttonWidth, 10, buttonWidth, 44);
}

void QZ_NewHomeSchoolHomeAddressListPageViewController::resizeEvent(QResizeEvent *event)
{
    QZ_BaseViewController::resizeEvent(event);
    layoutPage();
}

void QZ_NewHomeSchoolHomeAddressListPageViewController::viewWillAppear()
{
    // Back from a home's page: the list as the manager has it now, out of delete mode.
    mDeleteState = false;
    refresh();
}

// Safe to repeat at any time in the page's life after initView: existing rows are reused and only
// their texts and strip state are brought up to date.
void QZ_NewHomeSchoolHomeAddressListPageViewController::refresh(bool animated)
{
    mHomes = sortedHomes(Places::currentConfig().homePostionArray);
    // Nine homes leave the button enabled, the tenth disables it.
    mAddButton->setEnabled(mHomes.size() < kMaxHomes);
    // Whichever home went, the last row is the one dropped. With the second of five deleted, the
    // fifth row goes and the loop below refills the other four.
    while (mRows.size() > mHomes.size())
        delete mRows.takeLast();
    QWidget *content = mTable->widget();
    while (mRows.size() < mHomes.size()) {
        const int index = int(mRows.size());
        auto *row = new QZ_NewHomeSchoolHomeAddressListPageTableViewCell(content);
        row->setObjectName(QStringLiteral("HomeSchoolHomeAddressListPageTableView"));
        row->move(0, index * QZ_NewHomeSchoolHomeAddressListPageTableViewCell::kRowHeight);
        row->setRow(index);
        row->setHomeAddressListPageCellDelegate(this);
        // A new row takes the current mode without a slide, so the comparison in the fill loop
        // finds it already right.
        row->setDeleteHidden(!mDeleteState, false);
        // The captured index stays correct for the row's whole life because rows never change
        // places; the home behind it is looked up at the time of the tap.
        connect(row, &QZ_NewHomeSchoolHomeAddressListPageTableViewCell::tapped, this, [this, index] { rowTapped(index); });
        // A child added to a parent that is already visible stays hidden until it is shown
        // explicitly.
        row->show();
        mRows << row;
    }
    for (int i = 0; i < mRows.size(); ++i) {
        QZ_NewHomeSchoolHomeAddressListPageTableViewCell *row = mRows.at(i);
        const QVariantMap &home = mHomes.at(i);
        // Equal flags mean the row is in the wrong mode: hidden while deleting, or shown
        // otherwise. Rows already in the right mode are skipped, so a refresh during a slide
        // doesn't restart it.
        if (row->deleteHidden() == mDeleteState)
            row->setDeleteHidden(!mDeleteState, animated);
        row->iconLabel()->setText(QString::number(i + 1));
        row->markLabel()->setText(textOf(home, QStringLiteral("name")));
        row->addressLabel()->setText(textOf(home, QZ_SocketKeys::kAddress));
        row->wifiTitleLabel()->setText(QStringLiteral("WiFi"));
        const QString ssid = textOf(home, QStringLiteral("ssid"));
        row->wifiContentLabel()->setText(ssid.isEmpty() ? QZ_Localizable::text("无") : ssid);
    }
    // Three homes give a height of 240; none gives 0.
    content->resize(QZ_KeyWindow::screenSize().width(),
                    int(mRows.size()) * QZ_NewHomeSchoolHomeAddressListPageTableViewCell::kRowHeight);
}

void QZ_NewHomeSchoolHomeAddressListPageViewController::rowTapped(int row)
{
    if (mDeleteState) {
        mDeleteState = false;
        refresh(true);
        return;
    }
    if (row < 0 || row >= mHomes.size())
        return;
    auto *page = new QZ_NewHomeSchoolHomeAddressInfoPageViewController;
    page->setPageState(QZ_NewHomeSchoolHomeAddressInfoPageViewController::kEditState);
    // The page works on its own copy. Changes made there show up here only through the manager's
    // configuration, read again when this page reappears.
    page->setHomePostion(mHomes.at(row));
    pushScreen(page);
}

void QZ_NewHomeSchoolHomeAddressListPageViewController::addButtonAction()
{
    // Delete mode ends before the new page covers this one, and the strips jump back without a
    // slide.
    mDeleteState = false;
    refresh();
    auto *page = new QZ_NewHomeSchoolHomeAddressInfoPageViewController;
    page->setPageState(QZ_NewHomeSchoolHomeAddressInfoPageViewController::kAddState);
    pushScreen(page);
}

void QZ_NewHomeSchoolHomeAddressListPageViewController::deleteButtonAction()
{
    mDeleteState = !mDeleteState;
    refresh(true);
}

void QZ_NewHomeSchoolHomeAddressListPageViewController::homeAddressListPageCellDeleteButtonAction(int row)
{
    if (row < 0 || row >= mHomes.size())
        return;
    // The answer to the question may come after this page is gone; the weak pointer then turns it
    // into nothing.
    QPointer<QZ_NewHomeSchoolHomeAddressListPageViewController> self(this);
    // The last home is refused without a question, and delete mode ends with it.
    if (mHomes.size() == 1) {
        QZ_Notifier::instance().showAlert(QZ_Localizable::text("温馨提示"), QZ_Localizable::text("不能删除最后一条家的地址!"),
                                          {QZ_Localizable::text("确定")});
        mDeleteState = false;
        refresh(true);
        return;
    }
    mDeleteIndex = row;
    // The home asked about is the one deleted, whatever the list does meanwhile.
    const QVariantMap home = mHomes.at(row);
    QZ_Notifier::instance().showAlert(QZ_Localizable::text("温馨提示"), QZ_Localizable::text("确认删除吗?"),
                                      {QZ_Localizable::text("取消"), QZ_Localizable::text("确定")}, [self, home](int index) {
                                          // "取消" leaves both the list and delete mode as they are.
                                          if (self && index == kConfirm)
                                              self->deleteConfirmed(home);
                                      });
}

void QZ_NewHomeSchoolHomeAddressListPageViewController::deleteConfirmed(const QVariantMap &home)
{
    // Checked before anything is sent, so without a connection the busy indicator never comes up.
    if (!QZ_SocketEngine::shareQZSocket()->getNetcallAvailable(true))
        return;
    const QString id = textOf(home, QZ_SocketKeys::kId);
    // A home the server never numbered cannot be deleted there: nothing is sent, nothing waits.
    if (id.isEmpty()) {
        qCWarning(lcHomeSchool) << "home address list: a home without an id is not deleted";
        return;
    }
    const QZ_NewHomeSchoolConfigModel &config = Places::currentConfig();
    QZ_NewHomeSchoolManager::shareManager()->delLocationWithWearID(config.wearID, config.imei, id);
    // Stays up until a delete answer, good or bad, or a dropped link hides it.
    mNetHud.show();
}

void QZ_NewHomeSchoolHomeAddressListPageViewController::homeSchoolResponse(const QZ_HomeSchoolAnswer &answer)
{
    // The event also carries the answers to other requests, which must not hide the indicator of a
    // running delete.
    if (answer.request != QZ_HomeSchoolAnswer::Request::DeletePlace)
        return;
    // Hidden before the result is looked at, so a failed delete frees the page as well; the list
    // then stays unchanged.
    mNetHud.hide();
    if (!answer.succeeded)
        return;
    RVZPromptView::showInfo(QZ_Localizable::text("删除成功"), Qt::black, QZ_KeyWindow::window(), true, 1.0);
    // No home is taken out of mHomes by hand: the list is read again from the configuration.
    // mDeleteState is untouched, so another home can be deleted straight away.
    refresh();
}

void QZ_NewHomeSchoolHomeAddressListPageViewController::handleSocketDisconnect(const QZ_LinkDropped &dropped)
{
    QZ_BaseViewController::handleSocketDisconnect(dropped);
    // After a drop the awaited answer may never come, and the indicator would otherwise stay up.
    mNetHud.hide();
}
