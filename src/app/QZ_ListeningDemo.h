#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QWidget;
class QZ_NavigationController;
class QZ_PushMsgViewController;

// The demo's remote listening, notice list and watch-number pop-up: the first watch's listening
// screen opened through function id 4, the guardian's notices (the first page with its "更多"
// row, then the next page, then where a placed notice happened), and the pop-up asking for the first watch's number. A screenshot of
// each; then done() runs.
class QZ_ListeningDemo : public QObject {
    Q_OBJECT
public:
    using Screenshot = std::function<void(const QString &name)>;

    QZ_ListeningDemo(QWidget *window, Screenshot screenshot, std::function<void()> done, QObject *parent = nullptr);
    void start();

private:
    void later(std::function<void()> step);
    void showNotices();
    void openPlacedNotice(QPointer<QZ_PushMsgViewController> list, QPointer<QZ_NavigationController> navigation);
    void showNumberPopup();

    QWidget *mWindow;
    Screenshot mScreenshot;
    std::function<void()> mDone;
    QString mImei;
};
