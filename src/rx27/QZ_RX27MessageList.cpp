#include "QZ_RX27MessageList.h"

#include "QZ_RX27WholeNumber.h"

#include <QMetaType>
#include <QString>
#include <algorithm>
#include <cmath>

std::optional<double> QZ_RX27MessageList::sortKeyOf(const QVariant &startTime)
{
    double value = 0;
    bool ok = false;
    switch (startTime.typeId()) {
    case QMetaType::Double:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        value = startTime.toDouble(&ok);
        break;
    case QMetaType::QString:
        value = startTime.toString().trimmed().toDouble(&ok);
        break;
    default:
        break;
    }
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<qint64> QZ_RX27MessageList::idOf(const QVariant &id)
{
    return QZ_RX27WholeNumber::of(id);
}

bool QZ_RX27MessageList::comesBefore(const Slot &a, const Slot &b)
{
    if (!a.hasKey)
        return false;
    return !b.hasKey || a.key > b.key;
}

QList<QZ_RX27MessageList::Insertion> QZ_RX27MessageList::merge(const QVariantList &page)
{
    static const QString kId = QStringLiteral("id");
    static const QString kStartTime = QStringLiteral("startTime");
    QList<Insertion> inserted;
    for (const QVariant &item : page) {
        if (item.typeId() != QMetaType::QVariantMap)
            continue;
        QVariantMap message = item.toMap();
        if (const std::optional<qint64> id = idOf(message.value(kId))) {
            if (mIds.contains(*id))
                continue;
            mIds.insert(*id);
        }
        Slot slot;
        if (const std::optional<double> key = sortKeyOf(message.value(kStartTime))) {
            slot.key = *key;
            slot.hasKey = true;
        }
        slot.entry = qint32(mArrived.size());
        mArrived.append(message);
        // After every message that comes before it or ties with it: arrivals keep their order.
        const auto at = std::upper_bound(mOrder.begin(), mOrder.end(), slot, comesBefore);
        inserted.append({int(at - mOrder.begin()), std::move(message)});
        mOrder.insert(at, slot);
    }
    return inserted;
}

const QVariantMap &QZ_RX27MessageList::at(int row) const
{
    return mArrived.at(mOrder.at(size_t(row)).entry);
}

QVariantList QZ_RX27MessageList::entries() const
{
    QVariantList list;
    list.reserve(size());
    for (const Slot &slot : mOrder)
        list << mArrived.at(slot.entry);
    return list;
}
