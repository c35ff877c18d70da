#pragma once

#include "QZ_WatchOptionViewController.h"

// How the watch rings: vibrate, ring, ring and vibrate, or silent (values 0-3, cached as
// "ring_mode"); the watch's own changes arrive as P_RI.
class QZ_WatchBellTypeViewController : public QZ_WatchOptionViewController {
    Q_OBJECT
public:
    explicit QZ_WatchBellTypeViewController(QWidget *parent = nullptr);

    int mBellType() const { return currentValue(); }
    void saveBellTypeSetAction() { save(); }
};
