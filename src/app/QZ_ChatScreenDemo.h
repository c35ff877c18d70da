#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QWidget;

// The demo's chat screen: the first watch's conversation opened through function id 8 (after the
// watch has sent its voice, text, position and snapshot and the guardian a text), a voice message
// playing, the snapshot viewer and the hint before a snapshot request. A screenshot of each; then
// done() runs.
class QZ_ChatScreenDemo : public QObject {
    Q_OBJECT
public:
    using Screenshot = std::function<void(const QString &name)>;

    QZ_ChatScreenDemo(QWidget *window, Screenshot screenshot, std::function<void()> done, QObject *parent = nullptr);
    void start();

private:
    void later(std::function<void()> step);
    void playFirstVoice();
    void showSnapshot();
    void showHint();
    void closeChat();

    QWidget *mWindow;
    Screenshot mScreenshot;
    std::function<void()> mDone;
};
