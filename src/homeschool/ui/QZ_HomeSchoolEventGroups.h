#pragma once

#include "HomeShoolEventInfo.h"

#include <QList>
#include <QString>

class QZ_NewHomeSchoolConfigModel;

// The reminders of a watch by day for the event list: only events the configuration gives a
// text, newest day first and newest first within a day.
struct QZ_HomeSchoolEventItem {
    HomeShoolEventInfo event;
    QString msg;
};
using QZ_HomeSchoolEventGroup = QList<QZ_HomeSchoolEventItem>;

QList<QZ_HomeSchoolEventGroup> qzHomeSchoolEventGroups(const QList<HomeShoolEventInfo> &events,
                                                      const QZ_NewHomeSchoolConfigModel &config);
