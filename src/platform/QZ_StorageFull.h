#pragma once

#include <QtGlobal>

// The one place that decides whether the user hears that the phone's storage is full. The first
// write that failed for lack of space (a kept file, a database statement) tells them once, on
// screen; later failures do not, until a write at least as large as the largest one that did not
// fit went through (space came back) and space runs out again. Any thread may report: the notice
// is shown on the main thread.
class QZ_StorageFull {
public:
    // A write of that many bytes failed for lack of space (0: a size not known, as a database's).
    static void ranOut(qint64 bytes);
    // A write of that many bytes went through.
    static void wrote(qint64 bytes);
    // Forgets what was told: the next run-out tells again.
    static void reset();
};
