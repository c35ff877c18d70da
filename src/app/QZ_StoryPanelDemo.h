#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QZ_DemoSteps;
class QZ_MainViewController;
class QWidget;

// The home tab's story panel with the toy's facade: the story toy's device tab, the connect button
// pressed through the window while the toy is the sound output, "连接故事机" → "连接中" →
// "连接成功", a screenshot each; the facade reports the MAC to the partner's server and the tab
// registers the toy's name and MAC with the device server. Then done() runs.
class QZ_StoryPanelDemo : public QObject {
    Q_OBJECT
public:
    using Screenshot = std::function<void(const QString &name)>;

    QZ_StoryPanelDemo(QWidget *window, Screenshot screenshot, std::function<void()> done, QObject *parent = nullptr);
    void start();

private:
    QZ_MainViewController *home() const;
    QWidget *connectButton() const;
    QString connectTitle() const;
    void pressConnect();

    QWidget *mWindow;
    Screenshot mScreenshot;
    QZ_DemoSteps *mSteps;
};
