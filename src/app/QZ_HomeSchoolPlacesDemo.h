#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QZ_DemoSteps;

// The demo's home-school places on the vq71: from the main page the school page with the schools
// around it, the home list (then in delete mode), grandma's home with the residences around it,
// the WiFi page on the demo's network, the home with that network, and the save that returns to
// the list with "保存成功".
class QZ_HomeSchoolPlacesDemo : public QObject {
    Q_OBJECT
public:
    using Screenshot = std::function<void(const QString &name)>;

    QZ_HomeSchoolPlacesDemo(QWidget *window, Screenshot screenshot, std::function<void()> done, QObject *parent = nullptr);
    void start();

private:
    void showSchool();
    void showHomes();
    void showDeleteMode();
    void showHome();
    void showWifi();
    void saveHome();
    void closeFlow();

    QWidget *mWindow;
    Screenshot mScreenshot;
    QZ_DemoSteps *mSteps;
};
