#pragma once

#include "QZ_DemoTour.h"

#include <QList>
#include <QString>
#include <QStringList>

// The tours that run after the login, in the order they run: QZ_DemoTourList.cpp names each by
// its short name (what --demo-tours takes) and the function that builds it. The help's list, the
// choice by name and the run all read it, so a new tour is its own files and one more line there
// (and its header's include).
class QZ_DemoTourList {
public:
    struct Entry {
        QString name;
        std::function<QZ_DemoTour(const QZ_DemoStage &stage)> build;
    };

    static const QList<Entry> &all();
    // The named ones in the list's order; names not in the list go to unknown.
    static QList<Entry> named(const QStringList &names, QStringList *unknown);
    static QStringList names();
};
