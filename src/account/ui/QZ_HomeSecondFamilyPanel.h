#pragma once

#include <QObject>
#include <QVariantMap>

class QZ_BaseViewController;
struct QZ_SecondFamilyPush;

// The home tab's second-family panel, given the home tab's entry shown with each event: a tap on a
// device's function grid (tags 2200-2209) opens the device's screen, the instructions page or a
// chat once the device's binding is approved, and says why not while it waits or was refused; the
// placeholder's grid starts the scan for a second-family device; an authorisation push brings up
// the device's relations over whatever shows, unless the grid opened them for that device. It
// remembers the function the grid opened last until the tab shows again.
class QZ_HomeSecondFamilyPanel : public QObject {
    Q_OBJECT
public:
    // The relations button (tag 2202) is remembered as its tag plus one.
    static constexpr int kRelationsFunctionId = 2203;

    explicit QZ_HomeSecondFamilyPanel(QObject *parent = nullptr);

    void selectFunction(int tag, const QVariantMap &entryShown);
    void RX27_apnsAction(const QZ_SecondFamilyPush &push, const QString &imeiShown);
    // The tab shows again: the screen the grid opened has gone.
    void tabWillAppear() { mRX27FunctionId_ = 0; }
    // The tag plus one of the last grid button handled for an approved device; 0 for none.
    int mRX27FunctionId() const { return mRX27FunctionId_; }
    void gotoAddRX27View();

signals:
    void loginWanted();
    // The QR scanner, its second-family mode set.
    void scanWanted();
    // A screen to open above the tab: whoever hears it takes the screen.
    void screenWanted(QZ_BaseViewController *screen);
    // A chat with an approved device: 1 interactive, 2 monitoring.
    void chatWanted(const QVariantMap &device, int chatType);

private:
    void openDeviceScreen(const QString &name, const QVariantMap &device);

    int mRX27FunctionId_ = 0;
};
