#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <functional>

// The demo's places on the vq71: the saved places (function 11, two, one on), the editor of the
// first, the picker it opens (state 1002) once the centre's address came, the settings hub's
// go-home picker on the saved mark, and the WiFi correction opened as the location screen's
// callout 18, then the empty list of the spare vq71 when it is bound. A screenshot of each; nothing
// is saved; then done() runs.
class QZ_DemoSteps;

class QZ_PlacesDemo : public QObject {
    Q_OBJECT
public:
    using Screenshot = std::function<void(const QString &name)>;

    QZ_PlacesDemo(QWidget *window, Screenshot screenshot, std::function<void()> done, QObject *parent = nullptr);
    void start();

private:
    void showEditor();
    void showPicker();
    void showGoHome();
    void showCorrection();
    void showNoPlaces();
    void closeFlow();

    QWidget *mWindow;
    Screenshot mScreenshot;
    QZ_DemoSteps *mSteps;
    QVariantMap mWatch;
};
