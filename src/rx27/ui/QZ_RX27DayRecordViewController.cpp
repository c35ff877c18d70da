/*
 * Fetches one day's usage records for a device and shows them in a row list. The device record
 * must be set before the screen loads, because viewDidLoad builds the list and then sends the only
 * request. The day travels inside that record: deviceOnDay writes it there and
 * httpCallGetOnedayRecord reads it back under the same key. The reply replaces mRecordArr_, from
 * which the list's functions draw the rows.
 */
#include "QZ_RX27DayRecordViewController.h"

#include "QZ_Clock.h"
#include "QZ_Localizable.h"
#include "QZ_RX27RecordTableViewCell.h"
#include "QZ_RX27Device.h"
#include "QZ_RX27UsageOps.h"
#include "QZ_RecycledRowList.h"

#include <QDate>
#include <QList>

namespace {
// The day the record handed over asks for.
const QString kQueryDate = QStringLiteral("queryDate");
} // namespace

QZ_RX27DayRecordViewController::QZ_RX27DayRecordViewController(QWidget *parent) : QZ_BaseHttpViewController(parent)
{
    setObjectName(QStringLiteral("QZ_RX27DayRecordViewController"));
}

void QZ_RX27DayRecordViewController::viewDidLoad()
{
    QZ_BaseHttpViewController::viewDidLoad();
    setTitle(QZ_Localizable::text("使用情况"));
    setStyleSheet(QStringLiteral("QZ_RX27DayRecordViewController { background: white; }"));
    setAttribute(Qt::WA_StyledBackground);
    mRecordTableView_ = new QZ_RecycledRowList(this);
    mRecordTableView_->setObjectName(QStringLiteral("mRecordTableView"));
    QZ_RecycledRowList::DataSource source;
    source.rowCount = [this] { return int(mRecordArr_.size()); };
    source.rowHeight = [](int) { return QZ_RX27RecordTableViewCell::kHeight; };
    // One kind for all rows, so a cell can be reused for any of them.
    source.kindOf = [](int) { return 0; };
    source.makeCell = [](int, QWidget *parent) { return new QZ_RX27RecordTableViewCell(parent); };
    source.fillCell = [this](QWidget *cell, int row) {
        static_cast<QZ_RX27RecordTableViewCell *>(cell)->showRecord(mRecordArr_.at(row));
    };
    mRecordTableView_->setDataSource(source);
    // Comes after the table is set up, since the finish handler reloads it.
    httpCallGetOnedayRecord();
}

void QZ_RX27DayRecordViewController::resizeEvent(QResizeEvent *event)
{
    QZ_BaseHttpViewController::resizeEvent(event);
    // The table is null until viewDidLoad has run, and a resize may come earlier.
    if (mRecordTableView_)
        mRecordTableView_->setGeometry(rect());
}

QVariantMap QZ_RX27DayRecordViewController::deviceOnDay(QVariantMap device, const QString &day)
{
    // The record is taken by value, so the caller's own map keeps its content. A day already in
    // the copy is replaced.
    device.insert(kQueryDate, day);
    return device;
}

void QZ_RX27DayRecordViewController::httpCallGetOnedayRecord()
{
    const QZ_RX27Device device = QZ_RX27Device::fromRecord(mDeviceInfo_);
    // Without an imei or a relationship id no request goes out, and the list stays empty.
    if (device.imei.isEmpty() || !device.relationshipId.isPresent())
        return;
    QString day = mDeviceInfo_.value(kQueryDate).toString();
    // A missing key gives an empty string too, so a record without a day asks for today, written
    // in the same form that deviceOnDay expects.
    if (day.isEmpty())
        day = QZ_Clock::now().date().toString(QStringLiteral("yyyy-MM-dd"));
    auto *request = new QZ_RX27Call<QZ_RX27QueryDayRecords>({device.imei, device.relationshipId, day},
                                                            QZ_RX27Request::Feedback::Screen, this);
    connect(request, &QZ_HttpJob::finished, this, &QZ_RX27DayRecordViewController::getOnedayRecordRequestFinished);
    startRequest(request);
}

void QZ_RX27DayRecordViewController::getOnedayRecordRequestFinished(QZ_HttpJob *job)
{
    endRequest(job);
    if (!job->status().good())
        return;
    // Stored before the reload, which asks for the row count and contents anew. A failed request
    // returns above and leaves the list as it was.
    mRecordArr_ = QZ_RX27Call<QZ_RX27QueryDayRecords>::of(job)->result().data;
    mRecordTableView_->reloadData();
}
