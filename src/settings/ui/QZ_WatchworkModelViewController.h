#pragma once

#include "QZ_WatchOptionViewController.h"

// How the watch and the server reach each other: the data channel only (0), or with text
// messages as a second channel (2), cached as "connect_mode"; value 1 (text messages only) has no
// option here. The watch's own changes arrive as P_CM.
class QZ_WatchworkModelViewController : public QZ_WatchOptionViewController {
    Q_OBJECT
public:
    explicit QZ_WatchworkModelViewController(QWidget *parent = nullptr);

    int mWorkModel() const { return currentValue(); }
    void saveWorkModelAction() { save(); }
};
