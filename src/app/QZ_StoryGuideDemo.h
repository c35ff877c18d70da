#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QZ_DemoSteps;
class QZ_MainViewController;
class BTMachineGuideViewController;
class QWidget;

// The good-habit guide from the home tab's story panel: the story server first answers garbage
// (the guide's error view), a tap on it while the server holds its reply (the loading view), then
// the reply (the albums in sections by guide type with their icons). A screenshot each; back on the
// home tab, done() runs.
class QZ_StoryGuideDemo : public QObject {
    Q_OBJECT
public:
    using Screenshot = std::function<void(const QString &name)>;

    QZ_StoryGuideDemo(QWidget *window, Screenshot screenshot, std::function<void()> done, QObject *parent = nullptr);
    void start();

private:
    QZ_MainViewController *home() const;
    BTMachineGuideViewController *guide() const;
    void retry();
    void showAlbums();
    void backHome();

    QWidget *mWindow;
    Screenshot mScreenshot;
    QZ_DemoSteps *mSteps;
};
