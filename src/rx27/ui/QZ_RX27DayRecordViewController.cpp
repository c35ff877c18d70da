#include "QZ_RX27DayRecordViewController.h"

#include "QZ_Clock.h"
#include "QZ_Localizable.h"
#include "QZ_RX27RecordTableViewCell.h"
#include "QZ_RX27Request.h"
#include "QZ_RX27RowList.h"

#include <QDate>
#include <QList>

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
    mRecordTableView_ = new QZ_RX27RowList(this);
    mRecordTableView_->setObjectName(QStringLiteral("mRecordTableView"));
    httpCallGetOnedayRecord();
}

void QZ_RX27DayRecordViewController::resizeEvent(QResizeEvent *event)
{
    QZ_BaseHttpViewController::resizeEvent(event);
    if (mRecordTableView_)
        mRecordTableView_->setGeometry(rect());
}

void QZ_RX27DayRecordViewController::httpCallGetOnedayRecord()
{
    const QString imei = mDeviceInfo_.value(QStringLiteral("imei")).toString();
    const QString operatorId = mDeviceInfo_.value(QStringLiteral("relationshipId")).toString();
    if (imei.isEmpty() || operatorId.isEmpty())
        return;
    QString day = mDeviceInfo_.value(QStringLiteral("queryDate")).toString();
    if (day.isEmpty())
        day = QZ_Clock::now().date().toString(QStringLiteral("yyyy-MM-dd"));
    const QVariantMap info{{QStringLiteral("imei"), imei},
                           {QStringLiteral("opratorId"), operatorId},
                           {QStringLiteral("queryDate"), day}};
    auto *request = new QZ_RX27Request(QZ_RX27Operation::QueryDayRecords, info, QZ_RX27Request::Feedback::Screen, this);
    connect(request, &QZ_HttpJob::finished, this, &QZ_RX27DayRecordViewController::getOnedayRecordRequestFinished);
    startRequest(request);
}

void QZ_RX27DayRecordViewController::getOnedayRecordRequestFinished(QZ_HttpJob *job)
{
    endRequest(job);
    if (!job->status().good())
        return;
    const QVariant data = static_cast<QZ_RX27Request *>(job)->data();
    // "data" that is no array is a day without records; an element that is no record is no row.
    mRecordArr_.clear();
    if (data.typeId() == QMetaType::QVariantList) {
        for (const QVariant &record : data.toList()) {
            if (record.typeId() == QMetaType::QVariantMap)
                mRecordArr_ << record;
        }
    }
    reloadRows();
}

void QZ_RX27DayRecordViewController::reloadRows()
{
    QList<QWidget *> rows;
    for (const QVariant &record : std::as_const(mRecordArr_)) {
        auto *row = new QZ_RX27RecordTableViewCell;
        row->showRecord(record.toMap());
        rows << row;
    }
    mRecordTableView_->setRows(rows);
}
