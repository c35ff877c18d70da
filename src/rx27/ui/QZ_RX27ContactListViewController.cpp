/*
 * Lists a device's contacts and starts their adding, editing and deleting. Each appearance of the
 * screen queries the relations; the reply is filtered into mContactArr_, and the row list draws
 * from that array through the functions made in rowSource. Taps come back from a cell as its
 * current row, which is checked against the array before use. Adding and editing happen on a
 * pushed screen, and a successful delete queries again, so the rows shown come from the service's
 * replies and are not changed locally.
 */
#include "QZ_RX27ContactListViewController.h"

#include "QZLib.h"
#include "QZ_Localizable.h"
#include "QZ_NavigationController.h"
#include "QZ_Notifier.h"
#include "QZ_RX27AddContactViewController.h"
#include "QZ_RX27ContactTableViewCell.h"
#include "QZ_RX27ContactOps.h"
#include "QZ_RX27DeletedDeviceGuard.h"
#include "QZ_RX27Device.h"
#include "QZ_RX27UiLog.h"

#include <QDebug>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace {
// The one relation type whose rows open the editor and can offer the delete button.
constexpr int kPhoneContact = 3;
} // namespace

QZ_RX27ContactListViewController::QZ_RX27ContactListViewController(QWidget *parent) : QZ_BaseHttpViewController(parent)
{
    setObjectName(QStringLiteral("QZ_RX27ContactListViewController"));
}

void QZ_RX27ContactListViewController::viewDidLoad()
{
    QZ_BaseHttpViewController::viewDidLoad();
    setTitle(QZ_Localizable::text("联系人"));
    setStyleSheet(QStringLiteral("QZ_RX27ContactListViewController { background: white; }"));
    setAttribute(Qt::WA_StyledBackground);
    // Read once when the screen loads. It decides both the add button and, later in fillCell, the
    // delete buttons.
    mIsAdmin_ = QZ_RX27Device::fromRecord(mHandleDevice_).isAdmin;
    if (mIsAdmin_)
        mAddBtn_ = createNaviRightBtnWithSelector(QZ_Localizable::text("添加"), [this] { addAction(); });
    mContactTableView_ = new QZ_RecycledRowList(this);
    mContactTableView_->setDataSource(rowSource());
    mContactTableView_->setObjectName(QStringLiteral("mContactTableView"));
    // The guard gets a function, not a fixed string, so the imei is read from the device record at
    // the time it is asked for.
    QZ_RX27DeletedDeviceGuard::install(this, [this] { return QZ_RX27Device::fromRecord(mHandleDevice_).imei; });
}

void QZ_RX27ContactListViewController::viewWillAppear()
{
    QZ_BaseHttpViewController::viewWillAppear();
    // Asking on each appearance also picks up what was added or changed on the editor screen when
    // the user comes back from it.
    httpCallQueryRelation();
}

void QZ_RX27ContactListViewController::resizeEvent(QResizeEvent *event)
{
    QZ_BaseHttpViewController::resizeEvent(event);
    if (!mContactTableView_)
        return;
    mContactTableView_->setGeometry(rect());
}

QZ_RX27ContactTableViewCell *QZ_RX27ContactListViewController::cellForRow(int row) const
{
    // Gives null before viewDidLoad has made the table, and when the table hands back no cell of
    // this type.
    return mContactTableView_ ? qobject_cast<QZ_RX27ContactTableViewCell *>(mContactTableView_->cellForRow(row)) : nullptr;
}

void QZ_RX27ContactListViewController::httpCallQueryRelation()
{
    const QString imei = QZ_RX27Device::fromRecord(mHandleDevice_).imei;
    // The rows already shown stay; only a log line tells that the query was skipped.
    if (imei.isEmpty()) {
        qCWarning(lcRx27Ui).noquote() << "QZ_RX27ContactListViewController: no query, the device has no imei";
        return;
    }
    auto *request = new QZ_RX27Call<QZ_RX27QueryRelations>({imei, QZLib::shareQZ()->getLoginUidStr()},
                                                           QZ_RX27Request::Feedback::Screen, this);
    connect(request, &QZ_HttpJob::finished, this, &QZ_RX27ContactListViewController::queryRelationRequestFinished);
    startRequest(request);
}

void QZ_RX27ContactListViewController::queryRelationRequestFinished(QZ_HttpJob *job)
{
    endRequest(job);
    const std::optional<QList<QZ_RX27RelationEntry>> &list = QZ_RX27Call<QZ_RX27QueryRelations>::of(job)->result().list;
    // A reply without a list keeps the rows shown.
    if (!job->status().good() || !list)
        return;
    // Entries without a phone number are left out, so a row number is an index into mContactArr_
    // and not into the service's list.
    QList<QZ_RX27RelationEntry> contacts;
    for (const QZ_RX27RelationEntry &entry : *list) {
        if (!entry.relationshipMobile.isEmpty())
            contacts << entry;
    }
    // The array must be replaced before the reload, because the data source reads it at the moment
    // it is called.
    mContactArr_ = contacts;
    mContactTableView_->reloadData();
}

QZ_RecycledRowList::DataSource QZ_RX27ContactListViewController::rowSource()
{
    QZ_RecycledRowList::DataSource source;
    source.rowCount = [this] { return int(mContactArr_.size()); };
    source.rowHeight = [](int) { return kRowHeight; };
    // The rows place their buttons for the width they are made with.
    source.kindOf = [this](int) { return width(); };
    source.makeCell = [this](int kind, QWidget *parent) { return makeCell(kind, parent); };
    // The static_cast relies on makeCell, which makes each cell of this list as a
    // QZ_RX27ContactTableViewCell.
    source.fillCell = [this](QWidget *cell, int row) { fillCell(static_cast<QZ_RX27ContactTableViewCell *>(cell), row); };
    return source;
}

QZ_RX27ContactTableViewCell *QZ_RX27ContactListViewController::makeCell(int width, QWidget *parent)
{
    auto *cell = new QZ_RX27ContactTableViewCell(QSize(width, kRowHeight), parent);
    // Cells are reused for other rows, so the row is looked up when the click comes. A row number
    // captured here would soon point at the wrong contact.
    connect(cell->mDeleteBtn(), &QPushButton::clicked, this, [this, cell] { deleteAction(mContactTableView_->rowOfCell(cell)); });
    connect(cell, &QZ_RX27ContactTableViewCell::tapped, this, [this, cell] { didSelectRow(mContactTableView_->rowOfCell(cell)); });
    return cell;
}

void QZ_RX27ContactListViewController::fillCell(QZ_RX27ContactTableViewCell *cell, int row) const
{
    const QZ_RX27RelationEntry &contact = mContactArr_.at(row);
    // A contact without a name is shown under the general word for a contact, so its badge gets a
    // letter as well.
    const QString name = contact.relationshipName.isEmpty() ? QZ_Localizable::text("联系人") : contact.relationshipName;
    // Both values go into one arg call, so a name that itself contains "%2" is not filled in with
    // the number.
    cell->showName(name, QStringLiteral("%1   %2").arg(name, contact.relationshipMobile), contact.id);
    const int type = contact.typeOrZero();
    cell->showType(type);
    // Set for each fill, shown or hidden, because a reused cell still carries the state of its
    // previous row.
    cell->mDeleteBtn()->setVisible(type == kPhoneContact && mIsAdmin_);
}

void QZ_RX27ContactListViewController::didSelectRow(int row)
{
    // The row comes from a cell looked up at click time, so one that no longer matches an entry is
    // ignored.
    if (row < 0 || row >= mContactArr_.size())
        return;
    const QZ_RX27RelationEntry &contact = mContactArr_.at(row);
    if (contact.typeOrZero() != kPhoneContact)
        return;
    auto *editor = new QZ_RX27AddContactViewController;
    editor->setMRX27Dic(mHandleDevice_);
    // Handing over the contact is what sets editing apart from addAction, which opens the same
    // screen with the device alone.
    editor->setMContactDic(contact.toJson().toVariantMap());
    pushScreen(editor);
}

void QZ_RX27ContactListViewController::addAction()
{
    auto *editor = new QZ_RX27AddContactViewController;
    editor->setMRX27Dic(mHandleDevice_);
    pushScreen(editor);
}

void QZ_RX27ContactListViewController::deleteAction(int row)
{
    if (row < 0 || row >= mContactArr_.size())
        return;
    // The confirmation names the contact by its id: the list may be asked for again before "确定".
    const QZ_RX27Id id = mContactArr_.at(row).id;
    // The alert can outlast this screen. The QPointer turns null when the screen is destroyed, and
    // the answer is then dropped.
    QPointer<QZ_RX27ContactListViewController> self(this);
    QZ_Notifier::instance().showAlert(QString(), QZ_Localizable::text("确定删除该联系人吗?"),
                                      {QZ_Localizable::text("取消"), QZ_Localizable::text("确定")}, [self, id](int button) {
                                          // Buttons count from 0 in the order of the list above,
                                          // so 1 is "确定" and 0 is "取消".
                                          if (self && button == 1)
                                              self->httpCallDeleteContact(id);
                                      });
}

void QZ_RX27ContactListViewController::httpCallDeleteContact(const QZ_RX27Id &id)
{
    const QString imei = QZ_RX27Device::fromRecord(mHandleDevice_).imei;
    if (imei.isEmpty() || !id.isPresent()) {
        // If both are missing, the log names the imei only.
        qCWarning(lcRx27Ui).noquote() << "QZ_RX27ContactListViewController: no delete, missing" << (imei.isEmpty() ? "the device's imei" : "the contact's id");
        return;
    }
    auto *request = new QZ_RX27Call<QZ_RX27DeleteContact>({imei, QZLib::shareQZ()->getLoginUidStr(), id},
                                                          QZ_RX27Request::Feedback::Screen, this);
    connect(request, &QZ_HttpJob::finished, this, &QZ_RX27ContactListViewController::deleteContactFinished);
    startRequest(request);
}

void QZ_RX27ContactListViewController::deleteContactFinished(QZ_HttpJob *job)
{
    endRequest(job);
    // The service's list shows the delete; no row goes before it answers.
    if (job->status().good())
        httpCallQueryRelation();
}
