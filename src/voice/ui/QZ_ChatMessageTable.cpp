#include "QZ_ChatMessageTable.h"

#include "QZ_ChatRowList.h"
#include "QZ_ChatTextTableViewCell.h"
#include "QZ_EmojiTableViewCell.h"
#include "QZ_VPositionTableViewCell.h"
#include "QZ_VoiceCapturePicCell.h"
#include "QZ_VoiceManagerment.h"
#include "QZ_VoiceNotification.h"
#include "QZ_VoiceTableViewCell.h"

#include <QScrollBar>
#include <QtMath>

namespace {
QString wearIdText(const QVariant &wearId)
{
    if (wearId.typeId() == QMetaType::QString)
        return wearId.toString();
    bool number = false;
    const qlonglong value = wearId.toLongLong(&number);
    return number ? QString::number(value) : QString();
}
} // namespace

QZ_ChatMessageTable::QZ_ChatMessageTable(const QVariantMap &device, QWidget *parent)
    : QScrollArea(parent), mDevice(device), mRows(new QWidget)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QScrollBar *bar = verticalScrollBar();
    connect(bar, &QScrollBar::rangeChanged, this, [this, bar](int, int maximum) {
        if (mStickToLastRow)
            bar->setValue(maximum);
    });
    // The guardian scrolled back, by the wheel or by a finger (a drag sets the value itself): a
    // growing range no longer pulls the view down. A range that shrinks keeps the value at its end.
    connect(bar, &QScrollBar::valueChanged, this, [this, bar](int value) {
        if (value < bar->maximum())
            mStickToLastRow = false;
    });
    setWidget(mRows);
    mRowList = new QZ_ChatRowList(mRows, &QZ_ChatMessageTable::makeCell,
                                  [](const QZ_LuvetraVoiceMode &voice) { return qCeil(rowHeightFor(voice)); });
    connect(mRowList, &QZ_ChatRowList::selected, this, [this](QZ_ChatCellBase *cell) { emit rowTapped(mRowList->rowOf(cell)); });
    connect(mRowList, &QZ_ChatRowList::deleteRequested, this,
            [this](QZ_ChatCellBase *cell) { commitDeleteRow(mRowList->rowOf(cell)); });
}

qreal QZ_ChatMessageTable::rowHeightFor(const QZ_LuvetraVoiceMode &voice)
{
    const QString &type = voice.mSourceType;
    if (type == QLatin1String("TX"))
        return QZ_ChatTextTableViewCell::calculateChatTextCellHeight(
            QZ_ChatTextTableViewCell::contentOf(voice.mVoiceWavPath));
    if (type == QLatin1String("DI") || type == QLatin1String("EI") || type == QLatin1String("PO"))
        return 80;
    return QZ_VoiceTableViewCell::kRowHeight;
}

QZ_ChatCellBase *QZ_ChatMessageTable::makeCell(const QZ_LuvetraVoiceMode &voice, QWidget *parent)
{
    const QString &type = voice.mSourceType;
    if (type == QLatin1String("TX"))
        return new QZ_ChatTextTableViewCell(parent);
    if (type == QLatin1String("DI"))
        return new QZ_VoiceCapturePicCell(parent);
    if (type == QLatin1String("EI"))
        return new QZ_EmojiTableViewCell(parent);
    if (type == QLatin1String("PO"))
        return new QZ_VPositionTableViewCell(parent);
    return new QZ_VoiceTableViewCell(parent);
}

QZ_VoiceManagerment *QZ_ChatMessageTable::exchangeOfThisWatch() const
{
    QZ_VoiceManagerment *exchange = QZ_VoiceManagerment::shareInstance();
    exchange->initDeviceImeiWithWearId(mDevice.value(QStringLiteral("imei")).toString(),
                                       wearIdText(mDevice.value(QStringLiteral("wearID"))));
    return exchange;
}

void QZ_ChatMessageTable::fitRowsToTable()
{
    // The table's own width: its viewport follows only once the screen is shown.
    if (mRows->width() != width()) {
        mRows->resize(width(), mRows->height());
        mRowList->relayout();
    }
}

void QZ_ChatMessageTable::showVoiceRecord()
{
    fitRowsToTable();
    QZ_VoiceManagerment *exchange = exchangeOfThisWatch();
    const QList<QZ_LuvetraVoiceMode> inFlight = exchange->inFlightOfCurrentWatch();
    const QList<QZ_LuvetraVoiceMode> all = exchange->getVoiceInfoArray();
    mStoredRows = int(all.size() - inFlight.size());
    mRowList->replaceFrom(0, all);
    scrollToLastRow();
}

void QZ_ChatMessageTable::showInFlight()
{
    fitRowsToTable();
    mRowList->replaceFrom(mStoredRows, exchangeOfThisWatch()->inFlightOfCurrentWatch());
    scrollToLastRow();
}

void QZ_ChatMessageTable::qzVoiceNotification(const QVariantMap &userInfo)
{
    const QString voiceId = userInfo.value(QString::fromLatin1(QZ_VoiceNotification::kVoiceId)).toString();
    if (voiceId.isEmpty()) {
        showVoiceRecord(); // a notice that names nothing: anything may have changed
        return;
    }
    fitRowsToTable();
    QZ_VoiceManagerment *exchange = exchangeOfThisWatch();
    if (userInfo.value(QString::fromLatin1(QZ_VoiceNotification::kImei)).toString() == exchange->currentImei()) {
        if (const std::optional<QZ_LuvetraVoiceMode> stored = exchange->storedMessage(voiceId))
            insertStored(*stored);
    }
    showInFlight();
}

void QZ_ChatMessageTable::insertStored(const QZ_LuvetraVoiceMode &voice)
{
    // Its row in flight (if it was shown there) goes with the next look at the messages in flight.
    if (QZ_ChatCellBase *shown = mRowList->cellOf(QZ_ChatRowList::keyOf(voice))) {
        if (mRowList->rowOf(shown) < mStoredRows)
            return; // stored and shown already
        mRowList->remove(mRowList->rowOf(shown));
    }
    // The stored messages go by time, a later one of the same time after the earlier: the row
    // after the last one not later than it, looked for from the end, where new messages go.
    int row = mStoredRows;
    while (row > 0 && mRowList->messageAt(row - 1).mVoiceTime > voice.mVoiceTime)
        --row;
    mRowList->insert(row, voice);
    ++mStoredRows;
}

int QZ_ChatMessageTable::numberOfRows() const
{
    return mRowList->count();
}

QList<QZ_LuvetraVoiceMode> QZ_ChatMessageTable::messages() const
{
    QList<QZ_LuvetraVoiceMode> shown;
    for (int row = 0; row < numberOfRows(); ++row)
        shown.append(mRowList->messageAt(row));
    return shown;
}

QZ_ChatCellBase *QZ_ChatMessageTable::cellAt(int row) const
{
    return mRowList->cellAt(row);
}

void QZ_ChatMessageTable::layoutRows()
{
    mRows->resize(width(), mRows->height());
    mRowList->relayout();
}

void QZ_ChatMessageTable::scrollToLastRow()
{
    if (numberOfRows() == 0)
        return;
    mStickToLastRow = true;
    QScrollBar *bar = verticalScrollBar();
    bar->setRange(0, qMax(0, mRows->height() - height()));
    bar->setValue(bar->maximum());
}

bool QZ_ChatMessageTable::isScrolledToLastRow() const
{
    const QScrollBar *bar = verticalScrollBar();
    return mRows->height() - bar->value() <= height();
}

void QZ_ChatMessageTable::commitDeleteRow(int row)
{
    if (row < 0 || row >= numberOfRows() || !QZ_VoiceManagerment::canDelete(mRowList->messageAt(row)))
        return;
    QZ_VoiceManagerment::shareInstance()->deleteMessage(mRowList->messageAt(row));
    if (row < mStoredRows)
        --mStoredRows;
    mRowList->remove(row);
}
