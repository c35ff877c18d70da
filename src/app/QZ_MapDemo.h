#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QWidget;
class QZ_BaseViewController;
class QZ_CustomMapView;
class QZ_NavigationController;

// The demo's tour of the map layer over the simulator's tiles: on each vocabulary (AMap, then
// Google) the map facade with the current watch, all watches, the phone and a watch's function
// ring; then the place search with a typed name and the simulator's suggestions. A screenshot of
// the window after each (40-48); then the location screens' tour (QZ_LocationDemo), then done() runs.
class QZ_MapDemo : public QObject {
    Q_OBJECT
public:
    using Screenshot = std::function<void(const QString &name)>;

    QZ_MapDemo(QWidget *window, QZ_NavigationController *tabNavigation, Screenshot screenshot,
               std::function<void()> done, QObject *parent = nullptr);
    void start();

private:
    void tourVocabulary(int mapType, int firstShot, std::function<void()> next);
    void placeSearch();
    void finish();
    // Runs then once the map's tiles in view have arrived (at most 10 s) and the window painted.
    void whenTilesShown(std::function<void()> then, int attemptsLeft = 50);
    void after(int msecs, std::function<void()> step);
    void answerAlerts();
    static QVariantList watchRecords();

    QPointer<QWidget> mWindow;
    QPointer<QZ_NavigationController> mNavigation;
    Screenshot mScreenshot;
    std::function<void()> mDone;
    QPointer<QZ_BaseViewController> mScreen;
    QPointer<QZ_CustomMapView> mMap;
    int mSavedMapType = 0;
};
