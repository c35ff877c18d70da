#pragma once

#include <QObject>
#include <QPointer>
#include <QImage>
#include <QString>
#include <QTemporaryDir>
#include <functional>

class QWidget;
class QZ_DemoSteps;
class QZ_AddDeviceViewController;
class QZ_CustomTabbarViewController;

// The demo's tour of the watch screen, logged in as the demo guardian: the home tab's portrait
// opens the vq71's profile, edit mode with its gender and birthday pickers and the relation picker,
// and a save round trip; then add mode, with the older-style guardian picker before the watch is
// known, binds the demo world's spare watch with the code it shows and the home tab gains its tab.
// A new head photo is chosen from the album in the edit; once saved it shows on the profile and the
// home tab. Screenshots 24-29 (25a and 25b the pickers, 26a the photo sheet, 27a the home tab, 28a
// the guardian picker); then done() runs.
class QZ_WatchProfileDemo : public QObject {
    Q_OBJECT
public:
    using Screenshot = std::function<void(const QString &name)>;

    QZ_WatchProfileDemo(QWidget *window, QZ_CustomTabbarViewController *tabs, Screenshot screenshot,
                        std::function<void()> done, QObject *parent = nullptr);
    void start();

private:
    void openProfile();
    void edit();
    // Opens one of the form's picker panels, takes its screenshot and closes it.
    void showPicker(void (QZ_AddDeviceViewController::*open)(), const char *panelName, const char *screenshot,
                    std::function<void()> then);
    void pickRelation();
    void pickPhoto();
    void save();
    void showHomeWithPhoto();
    void openAddMode();
    void pickGuardian();
    void askForCode();
    void bind();

    QZ_AddDeviceViewController *profile() const;
    int homeTabCount() const;
    // The vq71's stored head photo (null when none).
    QImage storedHead() const;

    QPointer<QWidget> mWindow;
    QPointer<QZ_CustomTabbarViewController> mTabs;
    Screenshot mScreenshot;
    QZ_DemoSteps *mSteps;
    int mTabsBefore = 0;
    qint64 mHeadBefore = 0;
    QTemporaryDir mPictures;
};
