#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTemporaryDir>
#include <functional>

class QWidget;
class QZ_DemoSteps;
class QZ_AddDeviceViewController;
class ZXingScannerViewController;

// The demo's tour of adding a watch by QR code, logged in as the demo guardian: the vq71's family
// QR code; the scanner with no camera and its manual entry; a photo without a code; then a photo
// of the second guardian's watch's family QR code, picked in the desktop photo dialog, binds that
// watch and the home tab shows it. Screenshots 09 and 70-73; then done() runs.
class QZ_QrCodeDemo : public QObject {
    Q_OBJECT
public:
    using Screenshot = std::function<void(const QString &name)>;

    QZ_QrCodeDemo(QWidget *window, Screenshot screenshot, std::function<void()> done, QObject *parent = nullptr);
    void start();

private:
    void showFamilyQr();
    void openScanner();
    void manualEntry();
    void photoWithoutCode();
    void photoOfFamilyQr();
    void completeProfile();
    void askUnbind();
    void closeProfile();
    void showScannedWatchTab();
    // Taps the scanner's photo button, picks the file in the photo dialog, then runs then.
    void pickPhoto(const QString &path, std::function<void()> then);

    ZXingScannerViewController *scanner() const;
    int homeTabCount() const;
    QZ_AddDeviceViewController *shownProfile() const;

    QPointer<QWidget> mWindow;
    Screenshot mScreenshot;
    QZ_DemoSteps *mSteps;
    QTemporaryDir mPictures;
    int mTabsBefore = 0;
    int mEntryBefore = 0;
};
