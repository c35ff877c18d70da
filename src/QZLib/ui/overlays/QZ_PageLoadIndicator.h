#pragma once

#include <QPointer>
#include <QWidget>

// The busy indicator a web screen shows over itself while its page loads: one at a time, and gone
// after the time-out even when the page never answers.
class QZ_PageLoadIndicator {
public:
    static constexpr qint64 kTimeoutMsecs = 60000;

    void show(QWidget *screen);
    void drop();
    QWidget *view() const { return mView; }

private:
    QPointer<QWidget> mView;
};
