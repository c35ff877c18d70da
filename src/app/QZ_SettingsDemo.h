#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QWidget;

// The demo's look at the settings hub, opened through the function router (id 15) for the vq71
// and then the p3708: each hub once its replies are in, then scrolled to its end. On the vq71
// its "使用说明" row opens the watch's instructions; then the watch goes offline in the simulator and the guardian flips the wrist-flip answer
// switch: the refusal's message shows, and once it is answered the switch is back where the
// watch holds it. A screenshot of the window after each; then done() runs.
class QZ_SettingsDemo : public QObject {
    Q_OBJECT
public:
    using Screenshot = std::function<void(const QString &name)>;

    QZ_SettingsDemo(QWidget *window, Screenshot screenshot, std::function<void()> done, QObject *parent = nullptr);
    void start();

private:
    void openHub(const QString &productId, std::function<void()> shown);
    void closeHub();
    // Scrolls the hub to its last row; false when it did not move.
    bool scrollToEnd();
    // Opens the hub's "使用说明" row: the watch's instructions page from the news host.
    void readHelp(std::function<void()> next);
    void refuseSwitch(std::function<void()> next);
    void closeHubThenP3708();
    void later(std::function<void()> step);

    QPointer<QWidget> mWindow;
    Screenshot mScreenshot;
    std::function<void()> mDone;
};
