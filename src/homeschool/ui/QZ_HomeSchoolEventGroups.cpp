/*
 * Turns a watch's events into day groups by filtering, sorting and then cutting the sorted list
 * wherever the day changes.
 */
#include "QZ_HomeSchoolEventGroups.h"

#include "QZ_HomeSchoolDecision.h"
#include "QZ_HomeSchoolPresentation.h"
#include "QZ_NewHomeSchoolConfigModel.h"

#include <algorithm>

QList<QZ_HomeSchoolEventGroup> qzHomeSchoolEventGroups(const QList<HomeShoolEventInfo> &events,
                                                      const QZ_NewHomeSchoolConfigModel &config)
{
    QList<QZ_HomeSchoolEventItem> items;
    for (const HomeShoolEventInfo &event : events) {
        const QString msg = QZ_HomeSchoolDecision::remindInfo(event, config);
        if (!msg.isEmpty())
            items.append({event, msg});
    }
    // Fourteen-digit times: the text order is the time order.
    std::stable_sort(items.begin(), items.end(),
                     [](const QZ_HomeSchoolEventItem &a, const QZ_HomeSchoolEventItem &b) { return a.event.time > b.event.time; });
    QList<QZ_HomeSchoolEventGroup> groups;
    // One pass is enough because the items are sorted: two events of one day followed by one of
    // the day before give a group of two and a group of one.
    for (const QZ_HomeSchoolEventItem &item : items) {
        const QString day = qzHomeSchoolEventTime(item.event, "yyyy-MM-dd");
        // Each group gets an item right after it is appended, so the last group always has a first
        // item to compare with.
        if (groups.isEmpty() || qzHomeSchoolEventTime(groups.last().first().event, "yyyy-MM-dd") != day)
            groups.append(QZ_HomeSchoolEventGroup());
        groups.last().append(item);
    }
    return groups;
}
