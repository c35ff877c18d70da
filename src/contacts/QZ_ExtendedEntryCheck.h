#pragma once

#include <QSet>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

// The rules of one extended family-number entry within its list: which fixed heads the other
// entries hold, the refusals of a save in their order, and the entry handed back.
class QZ_ExtendedEntryCheck {
public:
    static constexpr int kFixedHeads = 6; // heads 0-5 name one relation each; 6-8 are custom
    static constexpr int kHeadCount = 9;

    QZ_ExtendedEntryCheck(const QVariantList &list, int updateIndex) : mList(list), mUpdateIndex(updateIndex) {}

    // The edited position, or none for a new entry (-1 and any position beyond the list).
    bool editsEntry() const { return mUpdateIndex >= 0 && mUpdateIndex < mList.size(); }
    QVariantMap editedEntry() const { return editsEntry() ? mList.at(mUpdateIndex).toMap() : QVariantMap(); }
    // The fixed heads that entries other than the edited one use.
    QSet<int> fixedHeadsTaken() const;
    // The strings-table text of the first refusal, empty when the entry can be saved.
    QString refusal(const QString &name, const QString &mobile) const;
    // A new entry {no: count + 1, name, mobile, picId}, or the edited entry with those replaced.
    QVariantMap result(const QString &name, const QString &mobile, int picId) const;

private:
    QVariantList mList;
    int mUpdateIndex;
};
