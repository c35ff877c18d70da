#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QWidget;
class QZ_DemoSteps;
class QZ_VoiceViewController;

// The demo's chat composing: the first watch's bar with the emoticon panel open and an emoticon
// sent; the second watch (a "p3708") typing a text beside the function panel, the text sent, and
// the hint before a snapshot request. A screenshot of each; then done() runs.
class QZ_ChatComposingDemo : public QObject {
    Q_OBJECT
public:
    using Screenshot = std::function<void(const QString &name)>;

    QZ_ChatComposingDemo(QWidget *window, Screenshot screenshot, std::function<void()> done, QObject *parent = nullptr);
    void start();

private:
    QZ_VoiceViewController *chat() const;
    void shoot(const QString &name);
    void openChat(int watch, std::function<void()> then);
    void closeChat();
    void showEmoticons();
    void recordBriefly();
    void typeText();
    void askSnapshot();

    QWidget *mWindow;
    Screenshot mScreenshot;
    QZ_DemoSteps *mSteps;
};
