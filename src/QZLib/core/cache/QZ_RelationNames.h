#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

// The names of a guardian's relation to the child, as the relation pickers list them: the first
// heads, the second heads with three custom ones, and twelve heads with six; the fourth customer's
// edition has its own list. Custom names travel in the watch's record ("relationshipName"): the
// phone keeps only the old preference "qz_customrs", which goes with the watch.
class QZ_RelationNames {
public:
    static QStringList getFirstHeadRelationNameArr();
    static QStringList getSecondHeadRealtionNameArr();
    static QStringList get12HeadRealtionNameArr();
    // The second heads' name at the index; "自定义" before them, the custom name's number after.
    static QString getTrackerCustomRelationWithIndex(int index);
    static void deleteTrackerCustomRelation(const QVariant &wearId);
};
