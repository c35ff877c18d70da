#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

class QLocalServer;

// One running instance per profile. The first start on a data folder holds a lock file in it and
// listens on a local socket named after the folder; a later start on the same folder asks that one
// to show its window and ends, so two processes never share one database and one preferences
// file. A lock whose process is gone (a crash) is taken over. Another profile has another lock
// and another socket.
class QZ_SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Claim {
        Holder,     // this process has the profile
        HandedOver, // another process has it and was asked to show itself
        Unguarded,  // the lock cannot be written (a read-only folder): this process runs without it
    };

    explicit QZ_SingleInstance(const QString &profileFolder, QObject *parent = nullptr);
    ~QZ_SingleInstance() override;

    // Takes the profile, or hands over to the process that has it (told on stderr either way).
    Claim claim();
    // The local socket's name for a profile folder: short, and the same for every spelling of it.
    static QString serverName(const QString &profileFolder);
    static QString lockFileName() { return QStringLiteral("instance.lock"); }

signals:
    // A later start on this profile asked to see the application.
    void activationRequested();

private:
    bool handOver();
    void listen();

    QString mFolder;
    QLockFile mLock;
    QLocalServer *mServer = nullptr;
};
