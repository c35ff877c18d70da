#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QWidget;
class QZ_DemoSteps;
class QZ_MainViewController;
class QZ_NavigationController;

// The demo's messages and usage of the second-family device the demo guardian administers: the
// message list, its second page after a pull up past its end, the week's usage chart and the
// records of today. Screenshots 300-303; then done() runs.
class QZ_SecondFamilyUsageDemo : public QObject {
    Q_OBJECT
public:
    using Screenshot = std::function<void(const QString &name)>;

    QZ_SecondFamilyUsageDemo(QWidget *window, Screenshot screenshot, std::function<void()> done, QObject *parent = nullptr);
    void start();

private:
    // Strokes inside the list, each left to come to rest, bring its end into view; then a pull.
    void pullForTheSecondPage(int strokesLeft);
    void openUsage();
    void openToday();

    // The finger stays still at a stroke's end this long before it lifts (the list follows it
    // frame by frame); after the let-go the glide and overshoot settle within kStrokeRestMsecs.
    static constexpr int kHoldMsecs = 300;
    static constexpr int kStrokeRestMsecs = 900;
    static constexpr int kMaxStrokes = 20;

    QPointer<QWidget> mWindow;
    Screenshot mScreenshot;
    QZ_DemoSteps *mSteps;
};
