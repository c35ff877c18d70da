#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTemporaryDir>
#include <functional>

class QWidget;
class QZ_BindRX27ViewController;
class QZ_DemoSteps;
class QZ_MainViewController;
class QZ_RX27ShortcutView;
class ZXingScannerViewController;

// The demo's second family, logged in as the demo guardian: the page of the device the guardian
// administers with its function grid; the device awaiting approval and its alert; the add flow
// (the scanner, its manual entry, the bind screen); binding the world's spare device with a
// portrait picked in the desktop photo dialog, "添加成功" and the new tab; the other guardian's
// approval of the pending binding, arriving as a push. Screenshots 210-217; then done() runs.
class QZ_SecondFamilyDemo : public QObject {
    Q_OBJECT
public:
    using Screenshot = std::function<void(const QString &name)>;

    QZ_SecondFamilyDemo(QWidget *window, Screenshot screenshot, std::function<void()> done, QObject *parent = nullptr);
    void start();

private:
    void showPendingAlert();
    void openAddFlow();
    void openBindScreen();
    void pickPortrait();
    void submit();
    void approvePending();

    QZ_MainViewController *home() const;
    // Selects the home tab's page of the device; false when it has none.
    bool selectDevice(const QString &imei);
    QZ_RX27ShortcutView *shownGrid() const;
    ZXingScannerViewController *scanner() const;
    QZ_BindRX27ViewController *bindScreen() const;
    int homeTabCount() const;

    QPointer<QWidget> mWindow;
    Screenshot mScreenshot;
    QZ_DemoSteps *mSteps;
    QTemporaryDir mPictures;
    int mTabsBefore = 0;
};
