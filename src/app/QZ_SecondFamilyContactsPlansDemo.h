#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QWidget;
class QZ_DemoSteps;

// The demo's contacts and plans of the second-family device the demo guardian administers: the
// contact list (opened by name: no grid button leads to it), a contact added, the plan list, a
// plan's editor with the weekday sheet open, a new plan's time panel and the new plan listed in
// time order. Screenshots 360-366; then done() runs.
class QZ_SecondFamilyContactsPlansDemo : public QObject {
    Q_OBJECT
public:
    using Screenshot = std::function<void(const QString &name)>;

    QZ_SecondFamilyContactsPlansDemo(QWidget *window, Screenshot screenshot, std::function<void()> done,
                                     QObject *parent = nullptr);
    void start();

private:
    void openContacts();
    void addContact();
    void openPlans();
    void showWeekdays();
    void addPlan();
    void savePlan();
    void backToRoot();

    QPointer<QWidget> mWindow;
    Screenshot mScreenshot;
    QZ_DemoSteps *mSteps;
    int mContactCount = 0;
    int mPlanCount = 0;
};
