#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class QZ_ActivityTargetPanel;
class QZ_BaseEditViewController;

// Setting today's step target: only a guardian who may set it opens the panel, and only a
// positive value other than the current target leaves it.
class QZ_ActivityTargetEditing : public QObject {
    Q_OBJECT
public:
    // currentTarget: today's target as the page holds it.
    QZ_ActivityTargetEditing(QZ_BaseEditViewController *page, std::function<qint64()> currentTarget);

    void editBtnAction();
    void cancelSetTargetAction();
    void setNewTargetAction();
    QZ_ActivityTargetPanel *targetPanel() const;

signals:
    void targetChosen(qint64 target);

private:
    QZ_BaseEditViewController *mPage;
    std::function<qint64()> mCurrentTarget;
    QPointer<QZ_ActivityTargetPanel> mTargetPanel;
};
