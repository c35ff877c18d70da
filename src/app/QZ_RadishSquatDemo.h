#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QZ_DemoSteps;
class BTMachineLuoboDunViewController;
class QWidget;

// The radish-squat game from the home tab's story panel, the toy linked and the sound on it: the
// screen while its tips download, its scene, the clouds of a start, a turn (the demo toy squats
// in the child's turns, the scripted phone in the parent's), the played game's result with the
// game-over dialog, and back on the home tab, whose panel follows the toy again. A screenshot each;
// then done() runs.
class QZ_RadishSquatDemo : public QObject {
    Q_OBJECT
public:
    using Screenshot = std::function<void(const QString &name)>;

    QZ_RadishSquatDemo(QWidget *window, Screenshot screenshot, std::function<void()> done, QObject *parent = nullptr);
    void start();

private:
    BTMachineLuoboDunViewController *game() const;
    void showScene();
    void startGame();
    void waitForTheResult();
    void backHome();

    QWidget *mWindow;
    Screenshot mScreenshot;
    QZ_DemoSteps *mSteps;
};
