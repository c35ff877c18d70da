#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QWidget;
class QZ_DemoSteps;
class QZ_IssuranceViewController;
class QZ_AddIssuranceViewController;

// The demo's tour of the vq18w's child insurance: the settings hub's "保障计划" opens the entry
// with the insurer's advertisement; a share opens the form, which is filled, given a province on
// the picker and signed on the pad; the confirmed application comes back as a joined entry, whose
// identity gate opens the policy. Screenshots 120-129; then done() runs.
class QZ_InsuranceDemo : public QObject {
    Q_OBJECT
public:
    using Screenshot = std::function<void(const QString &name)>;

    QZ_InsuranceDemo(QWidget *window, Screenshot screenshot, std::function<void()> done, QObject *parent = nullptr);
    void start();

private:
    void join();
    void fillForm();
    void readTerms();
    void pickProvince();
    void sign();
    void submit();
    void awaitJoined();
    void openPolicy();

    template<class Screen>
    Screen *top() const;

    QPointer<QWidget> mWindow;
    Screenshot mScreenshot;
    QZ_DemoSteps *mSteps;
};
