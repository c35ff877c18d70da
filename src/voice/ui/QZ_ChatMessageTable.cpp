#include "QZ_ChatMessageTable.h"

#include "QZ_ChatTextTableViewCell.h"
#include "QZ_EmojiTableViewCell.h"
#include "QZ_SocketKeys.h"
#include "QZ_VPositionTableViewCell.h"
#include "QZ_VoiceCapturePicCell.h"
#include "QZ_VoiceManagerment.h"
#include "QZ_VoiceNotices.h"
#include "QZ_VoiceTableViewCell.h"

#include <QScrollBar>
#include <QSet>
#include <QtMath>

#include <algorithm>

namespace {
QString wearIdText(const QVariant &wearId)
{
    if (wearId.typeId() == QMetaType::QString)
        return wearId.toString();
    bool number = false;
    const qlonglong value = wearId.toLongLong(&number);
    return number ? QString::number(value) : QString();
}

// A text row counts as one line until it is measured; every other row has one height.
int estimatedHeightOf(const QZ_LuvetraVoiceMode &voice)
{
    static const int oneLineText = qCeil(QZ_ChatTextTableViewCell::calculateChatTextCellHeight(QStringLiteral(" ")));
    return voice.mSourceType == QLatin1String("TX") ? oneLineText : qCeil(QZ_ChatMessageTable::rowHeightFor(voice));
}
} // namespace

QZ_ChatMessageTable::QZ_ChatMessageTable(const QVariantMap &device, QWidget *parent)
    : QZ_RecycledRowList(parent), mDevice(device),
      mRows([](const QZ_LuvetraVoiceMode &voice) { return qCeil(rowHeightFor(voice)); }, &estimatedHeightOf)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QScrollBar *bar = verticalScrollBar();
    connect(bar, &QScrollBar::rangeChanged, this, [this, bar](int, int maximum) {
        if (mStickToLastRow)
            bar->setValue(maximum);
    });
    // The guardian scrolled back, by the wheel or by a finger (a drag sets the value itself): a
    // growing range no longer pulls the view down. A range that shrinks keeps the value at its end.
    // Within a screen of the first row listed, the page before it is read.
    connect(bar, &QScrollBar::valueChanged, this, [this, bar](int value) {
        if (value < bar->maximum())
            mStickToLastRow = false;
        if (value < viewport()->height())
            showEarlierStored();
    });
    setDataSource({[this] { return mRows.count(); }, [this](int row) { return mRows.knownHeight(row); },
                   [this](int row) { return int(kindOf(mRows.messageAt(row))); },
                   [this](int kind, QWidget *parent) { return makeCell(kind, parent); },
                   [this](QWidget *cell, int row) { fillCell(cell, row); },
                   [this](int row) { return mRows.measuredHeight(row); }});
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

QZ_ChatMessageTable::Kind QZ_ChatMessageTable::kindOf(const QZ_LuvetraVoiceMode &voice)
{
    const QString &type = voice.mSourceType;
    if (type == QLatin1String("TX"))
        return TextKind;
    if (type == QLatin1String("DI"))
        return PhotoKind;
    if (type == QLatin1String("EI"))
        return EmoticonKind;
    if (type == QLatin1String("PO"))
        return PositionKind;
    return VoiceKind;
}

QWidget *QZ_ChatMessageTable::makeCell(int kind, QWidget *parent)
{
    QZ_ChatCellBase *cell = nullptr;
    switch (Kind(kind)) {
    case TextKind: cell = new QZ_ChatTextTableViewCell(parent); break;
    case PhotoKind: cell = new QZ_VoiceCapturePicCell(parent); break;
    case EmoticonKind: cell = new QZ_EmojiTableViewCell(parent); break;
    case PositionKind: cell = new QZ_VPositionTableViewCell(parent); break;
    case VoiceKind: cell = new QZ_VoiceTableViewCell(parent); break;
    }
    connect(cell, &QZ_ChatCellBase::tapped, this, [this, cell] { emit rowTapped(rowOfCell(cell)); });
    connect(cell, &QZ_ChatCellBase::deleteRequested, this, [this, cell] { commitDeleteRow(rowOfCell(cell)); });
    return cell;
}

void QZ_ChatMessageTable::fillCell(QWidget *cell, int row)
{
    auto *chatCell = static_cast<QZ_ChatCellBase *>(cell);
    chatCell->setMLuvetraVoice(mRows.messageAt(row));
    // A row read as it showed stays read when it shows again.
    if (chatCell->mLuvetraVoice().mIsPlayed != mRows.messageAt(row).mIsPlayed)
        mRows.update(row, chatCell->mLuvetraVoice());
}

QZ_ChatCellBase *QZ_ChatMessageTable::cellAt(int row) const
{
    return static_cast<QZ_ChatCellBase *>(cellForRow(row));
}

QZ_ChatCellBase *QZ_ChatMessageTable::cellOf(const QZ_ChatRowList::Key &key) const
{
    return cellAt(mRows.rowOf(key));
}

QZ_VoiceManagerment *QZ_ChatMessageTable::exchangeOfThisWatch() const
{
    QZ_VoiceManagerment *exchange = QZ_VoiceManagerment::shareInstance();
    exchange->initDeviceImeiWithWearId(mDevice.value(QZ_SocketKeys::kImei).toString(),
                                       wearIdText(mDevice.value(QZ_SocketKeys::kWearID)));
    return exchange;
}

void QZ_ChatMessageTable::showVoiceRecord()
{
    QZ_VoiceManagerment *exchange = exchangeOfThisWatch();
    // The newest page, or as many as are listed already.
    const int wanted = std::max(mStoredRows, kPageRows);
    const QList<QZ_LuvetraVoiceMode> stored = exchange->storedPage(0, wanted);
    mEarlierStored = stored.size() == wanted;
    mStoredRows = int(stored.size());
    const QList<QZ_LuvetraVoiceMode> all = stored + exchange->inFlightOfCurrentWatch();
    if (numberOfRows() == 0) {
        mRows.reset(all);
        reloadData();
    } else {
        replaceFrom(0, all);
    }
    scrollToLastRow();
}

void QZ_ChatMessageTable::showInFlight()
{
    replaceFrom(mStoredRows, exchangeOfThisWatch()->inFlightOfCurrentWatch());
    scrollToLastRow();
}

void QZ_ChatMessageTable::showEarlierStored()
{
    if (!mEarlierStored || mReadingEarlier)
        return;
    mReadingEarlier = true;
    const QList<QZ_LuvetraVoiceMode> page = exchangeOfThisWatch()->storedPage(mStoredRows, kPageRows);
    mEarlierStored = page.size() == kPageRows;
    const int added = mRows.insert(0, page);
    mStoredRows += added;
    rowsInserted(0, added);
    mReadingEarlier = false;
}

void QZ_ChatMessageTable::replaceFrom(int first, const QList<QZ_LuvetraVoiceMode> &messages)
{
    first = qBound(0, first, numberOfRows());
    QSet<QZ_ChatRowList::Key> kept;
    for (const QZ_LuvetraVoiceMode &message : messages)
        kept.insert(QZ_ChatRowList::keyOf(message));
    for (int row = numberOfRows() - 1; row >= first; --row)
        if (!kept.contains(QZ_ChatRowList::keyOf(mRows.messageAt(row))))
            removeRow(row);
    int row = first;
    for (const QZ_LuvetraVoiceMode &message : messages) {
        const QZ_ChatRowList::Key key = QZ_ChatRowList::keyOf(message);
        if (row < numberOfRows() && QZ_ChatRowList::keyOf(mRows.messageAt(row)) == key) {
            if (!QZ_ChatRowList::showsTheSame(mRows.messageAt(row), message))
                updateMessage(row, message);
            ++row;
            continue;
        }
        const int listed = mRows.rowOf(key);
        if (listed >= 0 && listed < first)
            continue; // shown above already: a message is listed once
        if (listed >= row)
            removeRow(listed); // further down before: it moves up to here
        insertRow(row++, message);
    }
}

void QZ_ChatMessageTable::insertRow(int row, const QZ_LuvetraVoiceMode &voice)
{
    mRows.insert(row, voice);
    rowsInserted(row, 1);
}

void QZ_ChatMessageTable::removeRow(int row)
{
    mRows.remove(row);
    rowsRemoved(row, 1);
}

void QZ_ChatMessageTable::updateMessage(int row, const QZ_LuvetraVoiceMode &voice)
{
    if (row < 0 || row >= numberOfRows())
        return;
    mRows.update(row, voice);
    rowChanged(row);
}

void QZ_ChatMessageTable::qzVoiceNotification(const QZ_ChatChanged &change)
{
    if (change.voiceId.isEmpty()) {
        showVoiceRecord(); // a notice that names nothing: anything may have changed
        return;
    }
    QZ_VoiceManagerment *exchange = exchangeOfThisWatch();
    if (change.imei == exchange->currentImei()) {
        if (const std::optional<QZ_LuvetraVoiceMode> stored = exchange->storedMessage(change.voiceId))
            insertStored(*stored);
    }
    showInFlight();
}

void QZ_ChatMessageTable::insertStored(const QZ_LuvetraVoiceMode &voice)
{
    // Its row in flight (if it was shown there) goes with the next look at the messages in flight.
    const int shown = mRows.rowOf(QZ_ChatRowList::keyOf(voice));
    if (shown >= 0) {
        if (shown < mStoredRows)
            return; // stored and shown already
        removeRow(shown);
    }
    // The stored messages go by time, a later one of the same time after the earlier: the row
    // after the last one not later than it, looked for from the end, where new messages go.
    int row = mStoredRows;
    while (row > 0 && mRows.messageAt(row - 1).mVoiceTime > voice.mVoiceTime)
        --row;
    if (row == 0 && mEarlierStored)
        return; // older than every row read: it comes with its page
    insertRow(row, voice);
    ++mStoredRows;
}

void QZ_ChatMessageTable::scrollToLastRow()
{
    if (numberOfRows() == 0)
        return;
    mStickToLastRow = true;
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

bool QZ_ChatMessageTable::isScrolledToLastRow() const
{
    return verticalScrollBar()->value() >= verticalScrollBar()->maximum();
}

void QZ_ChatMessageTable::commitDeleteRow(int row)
{
    if (row < 0 || row >= numberOfRows() || !QZ_VoiceManagerment::canDelete(mRows.messageAt(row)))
        return;
    QZ_VoiceManagerment::shareInstance()->deleteMessage(mRows.messageAt(row));
    if (row < mStoredRows)
        --mStoredRows;
    removeRow(row);
}
