#pragma once

#include <QWidget>

// The launch picture's screen as the application delegate sees it: made at every launch, it
// learns the picture of a later launch, and it shows for a few seconds only when its own
// picture is already on disk.
class QZ_LaunchImageScreen : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    virtual bool hasDownloadLaunchImage() const = 0;
};
