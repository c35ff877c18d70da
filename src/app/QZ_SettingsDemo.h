#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QWidget;

// The demo's look at the settings hub, opened through the function router (id 15) for the vq71
// and then the p3708: each hub once its replies are in, then scrolled to its end (the vq71's
// firmware row, the p3708's wishes). A screenshot of the window after each; then done() runs.
class QZ_SettingsDemo : public QObject {
    Q_OBJECT
public:
    using Screenshot = std::function<void(const QString &name)>;

    QZ_SettingsDemo(QWidget *window, Screenshot screenshot, std::function<void()> done, QObject *parent = nullptr);
    void start();

private:
    void openHub(const QString &productId, std::function<void()> shown);
    void closeHub();
    void scrollToEnd();
    void later(std::function<void()> step);

    QPointer<QWidget> mWindow;
    Screenshot mScreenshot;
    std::function<void()> mDone;
};
