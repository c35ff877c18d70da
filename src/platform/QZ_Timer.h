#pragma once

#include <QObject>
#include <QTimer>

// A single-shot or repeating timer on QZ_Timing's time: a QTimer in the application, virtual
// time when it is started under manual mode.
class QZ_Timer : public QObject {
    Q_OBJECT
public:
    explicit QZ_Timer(QObject *parent = nullptr);

    void setSingleShot(bool singleShot);
    // Starts, or starts again from now, with the interval.
    void start(qint64 msecs);
    void stop();
    bool isActive() const;

signals:
    void timeout();

private:
    void armVirtual();

    QTimer mReal;
    qint64 mInterval = 0;
    bool mSingleShot = false;
    bool mVirtualActive = false;
    quint64 mVirtualRun = 0; // a shot of an earlier start or a stopped run finds this changed
};
