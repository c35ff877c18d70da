/*
 * Shows the selected watch's reminders as a scrolling list grouped by day. On load the event
 * groups are fetched through the manager and then turned into widgets stacked by hand on one
 * content widget, with a running y as the only layout state. The groups must be fetched before the
 * table is built, since the build reads nothing else for its rows. Headers and rows are also kept
 * in lists that follow the order of the groups.
 */
#include "QZ_NewHomeSchoolNotifyListPageViewController.h"

#include "QZ_AppColors.h"
#include "QZ_GlobalData.h"
#include "QZ_HomeSchoolCellParts.h"
#include "QZ_HomeSchoolPresentation.h"
#include "QZ_HomeSchoolText.h"
#include "QZ_KeyWindow.h"
#include "QZ_Localizable.h"
#include "QZ_NewHomeSchoolManager.h"
#include "QZ_NewHomeSchoolNotifyListPageTableViewCell.h"
#include "QZ_SocketKeys.h"
#include "QZ_WearerKey.h"

#include <QLabel>
#include <QScrollArea>

namespace Parts = QZ_HomeSchoolCellParts;

QZ_NewHomeSchoolNotifyListPageViewController::QZ_NewHomeSchoolNotifyListPageViewController(QWidget *parent)
    : QZ_BaseViewController(parent)
{
}

void QZ_NewHomeSchoolNotifyListPageViewController::viewDidLoad()
{
    QZ_BaseViewController::viewDidLoad();
    setStyleSheet(QStringLiteral("QZ_NewHomeSchoolNotifyListPageViewController { background: white; }"));
    setAttribute(Qt::WA_StyledBackground);
    setTitle(QZ_Localizable::text("提醒推送列表"));
    mTable = new QScrollArea(this);
    mTable->setObjectName(QStringLiteral("mainTableView"));
    mTable->setFrameShape(QFrame::NoFrame);
    mTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mTable->setGeometry(rect());
    initData();
    buildTable();
}

void QZ_NewHomeSchoolNotifyListPageViewController::initData()
{
    // The manager is asked by the normalised wearer key, and the events are derived from the
    // config it returns, so the list belongs to the watch selected at this moment.
    const QString wearId = QZ_WearerKey::keyOf(QZ_GlobalData::shareQZData()->mCurDeviceInfo().value(QZ_SocketKeys::kWearID));
    QZ_NewHomeSchoolManager *manager = QZ_NewHomeSchoolManager::shareManager();
    QZ_NewHomeSchoolConfigModel &config = manager->getConfigDicByWearId(wearId);
    mGroups = qzHomeSchoolEventGroups(manager->getEventArray(config), config);
}

// Meant to run once: it appends to mHeaders and mRows without clearing them, so a second run would
// leave the old entries in front of the new ones.
void QZ_NewHomeSchoolNotifyListPageViewController::buildTable()
{
    const int width = QZ_KeyWindow::screenSize().width();
    const QString wearName = QZ_GlobalData::shareQZData()->mCurDeviceInfo().value(QStringLiteral("wearName")).toString();
    auto *content = new QWidget;
    int y = 0;
    // Each section takes 25 for its header, 50 for each row and 1 for its footer line, so a day
    // with two reminders moves y on by 126.
    for (const QZ_HomeSchoolEventGroup &group : std::as_const(mGroups)) {
        QLabel *header = Parts::line(content, QZ_AppColors::kPageBeige);
        header->setGeometry(0, y, width, kHeaderHeight);
        QLabel *day = Parts::label(header, 12);
        // The first event's date stands for the whole section, so a group must hold at least one
        // event.
        day->setText(qzHomeSchoolEventTime(group.first().event, "yyyy-MM-dd"));
        day->setGeometry(20, 0, width - 20, kHeaderHeight);
        Parts::line(header)->setGeometry(0, kHeaderHeight - 1, width, 1);
        mHeaders << day;
        y += kHeaderHeight;
        QList<QZ_NewHomeSchoolNotifyListPageTableViewCell *> rows;
        for (int i = 0; i < group.size(); ++i) {
            auto *cell = new QZ_NewHomeSchoolNotifyListPageTableViewCell(content);
            cell->setObjectName(QStringLiteral("HomeSchoolNotifyListPageTableView"));
            cell->move(0, y);
            cell->titleLabel()->setText(wearName);
            // The time set off from the reminder as the language writes it, not read as part of its sentence.
            cell->setContentText(qzFillFormat(QZ_Localizable::text("%@ %@", "reminder, then its time"),
                                              {group.at(i).msg, qzHomeSchoolEventTime(group.at(i).event, "HH:mm")}));
            // The last row hides its own line because the section's footer line is drawn directly
            // below it.
            cell->separateLineImageView()->setVisible(i + 1 < group.size());
            rows << cell;
            y += QZ_NewHomeSchoolNotifyListPageTableViewCell::kRowHeight;
        }
        mRows << rows;
        Parts::line(content)->setGeometry(0, y, width, 1); // the section's footer
        y += 1;
    }
    // The layout is manual, so the content needs its full height set here for the scroll area to
    // know how far to scroll. With no groups the height is 0.
    content->resize(width, y);
    // The content was made without a parent; the scroll area takes ownership of it here, and with
    // it of the headers and rows.
    mTable->setWidget(content);
}

void QZ_NewHomeSchoolNotifyListPageViewController::resizeEvent(QResizeEvent *event)
{
    QZ_BaseViewController::resizeEvent(event);
    // The table does not exist until viewDidLoad has run, and a resize may come before that.
    if (mTable)
        mTable->setGeometry(rect());
}
