#pragma once

#include <QObject>
#include <QString>
#include <functional>

class BTMachineWebviewController;
class QZ_DemoSteps;
class QWidget;

// The story toy's sale page, opened by name as the link's gotoSale opens it, from the home tab:
// titled "vaz" with the tool bar, the page's detail link followed (back enabled), the tool bar's
// back tapped (forward enabled), and the bar's back button to leave. A screenshot each; then
// done() runs.
class QZ_StorySaleDemo : public QObject {
    Q_OBJECT
public:
    using Screenshot = std::function<void(const QString &name)>;

    QZ_StorySaleDemo(QWidget *window, Screenshot screenshot, std::function<void()> done, QObject *parent = nullptr);
    void start();

private:
    BTMachineWebviewController *sale() const;
    bool showsPage(const QString &title) const;
    void followLink();
    void toolBarBack();
    void leave();

    QWidget *mWindow;
    Screenshot mScreenshot;
    QZ_DemoSteps *mSteps;
};
