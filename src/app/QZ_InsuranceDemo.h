#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QPushButton;
class QWidget;
class QZ_DemoSteps;
class QZ_IssuranceViewController;
class QZ_AddIssuranceViewController;

// The demo's tour of the vq18w's child insurance: the settings hub's "保障计划" opens the entry
// with the insurer's advertisement; a share opens the form, which is filled, shows the insurer's
// terms and notes, refuses a submission without the province, is given one on the picker and is
// signed on the pad; the confirmed application comes back as a joined entry, whose
// identity gate opens the policy; once the insurer accepts it, the policy shows its period.
// Screenshots 120-129a; then done() runs.
class QZ_InsuranceDemo : public QObject {
    Q_OBJECT
public:
    using Screenshot = std::function<void(const QString &name)>;

    QZ_InsuranceDemo(QWidget *window, Screenshot screenshot, std::function<void()> done, QObject *parent = nullptr);
    void start();

private:
    // Opens the vq18w's insurance entry from its settings hub; shown runs once the offer shows.
    void openEntry(std::function<void()> shown);
    void join();
    void fillForm();
    void readTerms();
    void readNotes();
    void submitWithoutProvince();
    void tapOnForm(QPushButton *button);
    void pickProvince();
    void sign();
    void submit();
    void awaitJoined();
    // The identity gate, then the policy's details (each shot, the gate's only when named); then
    // runs once the flow is closed.
    void openPolicy(const QString &gateShot, const QString &policyShot, std::function<void()> then);
    void showValidPolicy();

    template<class Screen>
    Screen *top() const;

    QPointer<QWidget> mWindow;
    Screenshot mScreenshot;
    QZ_DemoSteps *mSteps;
};
