#pragma once

#include <QList>
#include <QVariant>
#include <QtGlobal>

#include <utility>

// A list as the module caches and shows it: the items, the number the server has, and the
// counters and flags the module keeps but does not use.
template <typename Item>
class BTListInfo {
public:
    QList<Item> &result() { return mResult; }
    const QList<Item> &result() const { return mResult; }
    void setResult(QList<Item> items) { mResult = std::move(items); }

    // Every read starts again from the items, so a caller's changes to it never stick.
    QList<Item> &filteredResult()
    {
        mFilteredResult = mResult;
        return mFilteredResult;
    }

    qint64 countInDataManager() const { return mResult.size(); }

    qint64 countInNet = 0;
    QList<Item> delList;
    qint64 totalPlayCount = 0;
    qint64 totalPraiseCount = 0;
    qint64 totalComment = 0;
    qint64 totalShare = 0;
    quint64 stamp = 0;
    bool isNewMessage = false;
    bool isFromMemory = false;
    bool isUseFilter = false;

private:
    QList<Item> mResult;
    QList<Item> mFilteredResult;
};
