#include "QZ_RX27MessageList.h"

#include <algorithm>

QList<QZ_RX27MessageList::Insertion> QZ_RX27MessageList::merge(const QList<QZ_RX27Message> &page)
{
    QList<Insertion> inserted;
    inserted.reserve(page.size());
    for (const QZ_RX27Message &message : page) {
        if (const std::optional<qint64> id = message.id.integer()) {
            const qsizetype known = mIds.size();
            mIds.insert(*id);
            if (mIds.size() == known)
                continue;
        }
        const double newKey = message.startTime.value_or(kNoKey);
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

const QZ_RX27Message &QZ_RX27MessageList::at(int row) const
{
    return mArrived.at(mOrder.at(size_t(row)));
}
