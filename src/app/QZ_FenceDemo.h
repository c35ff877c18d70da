#pragma once

#include <QObject>
#include <QString>
#include <functional>

// The demo's fence: function 13 on the vq71 with its fence and pin, a stroke drawn with
// synthesised mouse events on the drawing veil, and the name pop-up with a name typed. A
// screenshot of each; the pop-up is cancelled (nothing is saved), then done() runs.
class QZ_FenceDemo : public QObject {
    Q_OBJECT
public:
    using Screenshot = std::function<void(const QString &name)>;

    QZ_FenceDemo(QWidget *window, Screenshot screenshot, std::function<void()> done, QObject *parent = nullptr);
    void start();

private:
    void later(std::function<void()> step);
    void drawStroke();
    void showNamePopUp();
    void finish();

    QWidget *mWindow;
    Screenshot mScreenshot;
    std::function<void()> mDone;
};
