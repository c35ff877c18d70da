/*
 * Turns application state changes, window events and forced answers into two signals. Each source
 * leads to reportIfChanged(), which compares the present answers with the last reported ones, so
 * repeated events emit nothing.
 */
#include "QZ_ApplicationState.h"

#include <QGuiApplication>
#include <QWindow>

#include <algorithm>

QZ_ApplicationState *QZ_ApplicationState::shared()
{
    static QZ_ApplicationState state;
    return &state;
}

QZ_ApplicationState::QZ_ApplicationState()
{
    // Only a QGuiApplication that already exists is hooked up, so shared() must first be called
    // after the application object is made.
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::applicationStateChanged, this, [this] { reportIfChanged(); });
        // Windows shown, hidden, minimised or restored change what is seen.
        app->installEventFilter(this);
    }
    // The starting state is taken as the baseline and not signalled.
    mLastReported = isInBackground();
    mLastHidden = isHidden();
}

bool QZ_ApplicationState::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // The filter runs before the window handles the event, so the check is queued until the new
    // state can be read.
    if ((type == QEvent::Show || type == QEvent::Hide || type == QEvent::WindowStateChange) && watched->isWindowType())
        QMetaObject::invokeMethod(this, [this] { reportIfChanged(); }, Qt::QueuedConnection);
    return false;
}

bool QZ_ApplicationState::isInBackground() const
{
    return mForced.value_or(systemBackground());
}

bool QZ_ApplicationState::isHidden() const
{
    // Only a forced true decides here; a forced false still leaves the answer to the windows.
    if (mForced.value_or(false))
        return true;
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return false;
    const QWindowList windows = QGuiApplication::topLevelWindows();
    return std::none_of(windows.cbegin(), windows.cend(), [](const QWindow *window) {
        return window->isVisible() && !(window->windowStates() & Qt::WindowMinimized);
    });
}

void QZ_ApplicationState::setForcedBackground(std::optional<bool> background)
{
    mForced = background;
    reportIfChanged();
}

bool QZ_ApplicationState::systemBackground() const
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return false; // a core-only host has no windows to judge by
    return QGuiApplication::applicationState() != Qt::ApplicationActive;
}

void QZ_ApplicationState::reportIfChanged()
{
    const bool background = isInBackground();
    const bool hidden = isHidden();
    if (background != mLastReported) {
        // The value is stored before the signal, so a slot that leads back here does not report
        // the same change twice.
        mLastReported = background;
        emit backgroundChanged(background);
    }
    if (hidden != mLastHidden) {
        mLastHidden = hidden;
        emit hiddenChanged(hidden);
    }
}
