#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QWidget;

// The demo's look at the chat exchange on the home tab: the first watch's messages after the
// login arrive (its toast and the voice badge of its grid), then the guardian asks the watch for
// a snapshot and sends it a text, and the snapshot arrives. A screenshot after each; then done()
// runs.
class QZ_VoiceChatDemo : public QObject {
    Q_OBJECT
public:
    using Screenshot = std::function<void(const QString &name)>;

    QZ_VoiceChatDemo(QWidget *window, Screenshot screenshot, std::function<void()> done, QObject *parent = nullptr);
    void start();

private:
    int unreadCount() const;
    // Runs then once the first watch has more than `count` unread messages, or after the attempts.
    void whenUnreadAbove(int count, int attemptsLeft, std::function<void()> then);
    void askForSnapshot();

    QWidget *mWindow;
    Screenshot mScreenshot;
    std::function<void()> mDone;
    QString mImei;
    QString mWearId;
};
