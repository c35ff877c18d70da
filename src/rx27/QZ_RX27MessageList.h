#pragma once

#include <QList>
#include <QSet>
#include <QVariantList>
#include <QVariantMap>
#include <limits>
#include <optional>
#include <vector>

// The messages of one device as the pages bring them, newest first. A message is listed once per
// numeric "id" (a number or its digit text); one without a whole-number id is always kept, never
// taken for a repeat. The order is by "startTime" read as a number, whether it came as a number or
// as digit text, greatest first; a message without a usable "startTime" goes last, and equal times
// keep the order they arrived in. A page is merged by inserting each new message at its place, so
// that a page costs little however long the list has grown.
class QZ_RX27MessageList {
public:
    struct Insertion {
        int row = 0; // where it went when it was inserted; a later insertion may move it down
        QVariantMap message;
    };
    // Adds the page's messages not listed yet, in the page's order, and answers each insertion in
    // the order made. Anything in the page that is not a record is skipped.
    QList<Insertion> merge(const QVariantList &page);

    int size() const { return int(mOrder.size()); }
    bool isEmpty() const { return mOrder.empty(); }
    // The message shown at the row, newest first.
    const QVariantMap &at(int row) const;
    // Every message, newest first.
    QVariantList entries() const;

    // "startTime" as a sortable number; nothing for a value that is not a finite number or its text.
    static std::optional<double> sortKeyOf(const QVariant &startTime);
    // "id" as a 64-bit integer; nothing when it is not a whole number or its digit text.
    static std::optional<qint64> idOf(const QVariant &id);

private:
    // Below every finite time, which is all sortKeyOf answers: a message without one goes last.
    static constexpr double kNoKey = -std::numeric_limits<double>::infinity();

    QList<QVariantMap> mArrived; // in the order received; never reordered
    std::vector<double> mKeys;   // each arrival's sort key, by its index in mArrived
    // The rows, newest first, as indexes into mArrived: small, so that an insertion moves little.
    std::vector<qint32> mOrder;
    QSet<qint64> mIds;
};
