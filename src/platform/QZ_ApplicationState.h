#pragma once

#include <QObject>
#include <optional>

// Whether the application runs in the background. A phone says so when it hides or suspends the
// application; on a desktop another application holding the focus leaves ours only inactive, so
// here no active window of ours counts as background: alarms then become local notifications.
// Tests can force the answer.
class QZ_ApplicationState : public QObject {
    Q_OBJECT
public:
    static QZ_ApplicationState *shared();

    bool isInBackground() const;
    // Nobody sees the application: none of its windows is shown and unminimised. What only matters
    // while it is seen stops then (a forced background counts too).
    bool isHidden() const;
    // A forced answer replaces the system's; std::nullopt returns to it. Emits on a change.
    void setForcedBackground(std::optional<bool> background);

signals:
    void backgroundChanged(bool background);
    // isHidden() changed: the last window went out of sight, or one came back.
    void hiddenChanged(bool hidden);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QZ_ApplicationState();
    bool systemBackground() const;
    void reportIfChanged();

    std::optional<bool> mForced;
    bool mLastReported = false;
    bool mLastHidden = false;
};
