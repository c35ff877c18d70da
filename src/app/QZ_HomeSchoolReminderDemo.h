#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QWidget;
class QZ_DemoSteps;

// The demo's older home-school reminder: the vq18w's home and school marks are read from the
// server into its configuration, its school hours are put around the present moment, and two of
// its positions are judged: at home after school started (the "迟到" alert) and then at school
// (the "到校" alert). A screenshot of each alert; then done() runs.
class QZ_HomeSchoolReminderDemo : public QObject {
    Q_OBJECT
public:
    using Screenshot = std::function<void(const QString &name)>;

    QZ_HomeSchoolReminderDemo(QWidget *window, Screenshot screenshot, std::function<void()> done,
                              QObject *parent = nullptr);
    void start();

private:
    void judgeTodayAround(const QString &imei);
    void judgeAt(const QString &imei, const char *placeKey, int secondsFromNow);
    void shootAndPress(const char *chineseKey, const QString &name, std::function<void()> then);

    QWidget *mWindow;
    Screenshot mScreenshot;
    QZ_DemoSteps *mSteps;
};
