#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QWidget;
class QZ_DemoSteps;

// The demo's relations and device editing of the second-family device the demo guardian
// administers: the relations and their edit mode, the approval of the waiting guardian, the
// device's edit screen with its sex and birthday pickers, a save of the guardian's relation name
// and the relations header that follows it. Screenshots 350-358; then done() runs.
class QZ_SecondFamilyRelationsDemo : public QObject {
    Q_OBJECT
public:
    using Screenshot = std::function<void(const QString &name)>;

    QZ_SecondFamilyRelationsDemo(QWidget *window, Screenshot screenshot, std::function<void()> done,
                                 QObject *parent = nullptr);
    void start();

private:
    void openRelations();
    void editAndApprove();
    void openEditScreen();
    void showPickers();
    void saveRelationName();
    void backToTheHeader();

    QPointer<QWidget> mWindow;
    Screenshot mScreenshot;
    QZ_DemoSteps *mSteps;
};
