#pragma once

#include "QZ_RX27MessageOps.h"

#include <QList>
#include <QSet>
#include <limits>
#include <vector>

// The messages of one device as the pages bring them, newest first. A message is listed once per
// whole-number id (a number or its digit text); one without such an id is always kept, never
// taken for a repeat. The order is by start time, greatest first; a message without one goes
// last, and equal times keep the order they arrived in. A page is merged by inserting each new
// message at its place, so that a page costs little however long the list has grown.
class QZ_RX27MessageList {
public:
    struct Insertion {
        int row = 0; // where it went when it was inserted; a later insertion may move it down
        QZ_RX27Message message;
    };
    // Adds the page's messages not listed yet, in the page's order, and answers each insertion in
    // the order made.
    QList<Insertion> merge(const QList<QZ_RX27Message> &page);

    int size() const { return int(mOrder.size()); }
    bool isEmpty() const { return mOrder.empty(); }
    // The message shown at the row, newest first.
    const QZ_RX27Message &at(int row) const;

private:
    // Below every finite time, which is all a message's start time is: one without goes last.
    static constexpr double kNoKey = -std::numeric_limits<double>::infinity();

    QList<QZ_RX27Message> mArrived; // in the order received; never reordered
    std::vector<double> mKeys;      // each arrival's sort key, by its index in mArrived
    // The rows, newest first, as indexes into mArrived: small, so that an insertion moves little.
    std::vector<qint32> mOrder;
    QSet<qint64> mIds;
};
