#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The application's own files found damaged at start (a database or preferences file that cannot
// be read whole). Each is moved aside beside itself under a dated name, "<name>.damaged-<yyyyMMdd-
// HHmmss>" (read against QZ_Clock), so nothing in it is lost and a fresh file takes its place; the
// user is told once, when the application's window is up, that it was reset. Any thread may keep
// a file aside.
class QZ_DamagedFiles {
public:
    // What was reset, which is what the user is told.
    enum class Kind { History, Preferences };

    // Moves path, and each of its companions (path + suffix) that exists with it, to the dated
    // name; a name taken already gains a count. Returns the main file's new path, or an empty
    // string (with the reason logged, nothing told) when it could not be moved.
    static QString keepAside(const QString &path, Kind kind, const QStringList &companionSuffixes = {});
    // The kinds kept aside since the last call, each once, in the order they were kept.
    static QList<Kind> takeUntold();
    // What the user is told of a kind kept aside.
    static QString notice(Kind kind);
};
