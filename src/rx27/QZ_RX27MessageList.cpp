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
    case QMetaType::QString: {
        const QStringView text = QStringView(*static_cast<const QString *>(startTime.constData())).trimmed();
        // Times come as whole numbers; reading those as integers skips the decimal parser's cost.
        const qlonglong whole = text.toLongLong(&ok);
        value = ok ? double(whole) : text.toDouble(&ok);
        break;
    }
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

QList<QZ_RX27MessageList::Insertion> QZ_RX27MessageList::merge(const QVariantList &page)
{
    static const QString kId = QStringLiteral("id");
    static const QString kStartTime = QStringLiteral("startTime");
    QList<Insertion> inserted;
    inserted.reserve(page.size());
    for (const QVariant &item : page) {
        if (item.typeId() != QMetaType::QVariantMap)
            continue;
        const QVariantMap &message = *static_cast<const QVariantMap *>(item.constData());
        const auto id = message.constFind(kId);
        if (id != message.constEnd()) {
            if (const std::optional<qint64> number = idOf(*id)) {
                const qsizetype known = mIds.size();
                mIds.insert(*number);
                if (mIds.size() == known)
                    continue;
            }
        }
        const auto startTime = message.constFind(kStartTime);
        const std::optional<double> key = startTime != message.constEnd() ? sortKeyOf(*startTime) : std::nullopt;
        const double newKey = key.value_or(kNoKey);
        // After every message that comes before it or ties with it: arrivals keep their order.
        const auto at = std::upper_bound(mOrder.begin(), mOrder.end(), newKey,
                                         [this](double k, qint32 entry) { return k > mKeys[size_t(entry)]; });
        inserted.append({int(at - mOrder.begin()), message});
        mOrder.insert(at, qint32(mArrived.size()));
        mArrived.append(message);
        mKeys.push_back(newKey);
    }
    return inserted;
}

const QVariantMap &QZ_RX27MessageList::at(int row) const
{
    return mArrived.at(mOrder.at(size_t(row)));
}

QVariantList QZ_RX27MessageList::entries() const
{
    QVariantList list;
    list.reserve(size());
    for (const qint32 entry : mOrder)
        list << mArrived.at(entry);
    return list;
}
