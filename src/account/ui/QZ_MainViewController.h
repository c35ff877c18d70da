#pragma once

#include "QZ_BaseViewController.h"

class QLabel;
class QListWidget;
class QPushButton;

// The home tab's root screen in its first form: the bound watches with their last positions, and
// the way to the login screen while logged out. Refreshes on every socket result.
class QZ_MainViewController : public QZ_BaseViewController {
    Q_OBJECT
public:
    explicit QZ_MainViewController(QWidget *parent = nullptr);

    QListWidget *watchList() const { return mWatchList; }

protected:
    void viewDidLoad() override;
    void viewWillAppear() override;
    void socketReadDataCallback(const QZ_Notification &notification) override;

private:
    void reloadWatches();

    QLabel *mStatusLabel = nullptr;
    QListWidget *mWatchList = nullptr;
    QPushButton *mLoginBtn = nullptr;
};
