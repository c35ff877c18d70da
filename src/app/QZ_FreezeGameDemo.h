#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QZ_DemoSteps;
class BTMachineMuTouRenViewController;
class QWidget;

// The freeze game "123木头人" from the home tab's story panel, the toy linked and the sound on it:
// the scene with the role pictures once the tips are in, a game's freeze call, the game the
// scripted phone loses by moving, the next one the demo toy loses, and back on the home tab. A
// screenshot each; then done() runs.
class QZ_FreezeGameDemo : public QObject {
    Q_OBJECT
public:
    using Screenshot = std::function<void(const QString &name)>;

    QZ_FreezeGameDemo(QWidget *window, Screenshot screenshot, std::function<void()> done, QObject *parent = nullptr);
    void start();

private:
    BTMachineMuTouRenViewController *game() const;
    void showScene();
    void playGame(int gamesLeft);
    void waitForTheResult(int gamesLeft);
    void backHome();

    QWidget *mWindow;
    Screenshot mScreenshot;
    QZ_DemoSteps *mSteps;
    bool mCallShown = false;
    bool mChildWinShown = false;
};
