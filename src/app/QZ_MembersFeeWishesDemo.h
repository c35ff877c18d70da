#pragma once

#include <QObject>
#include <QString>
#include <functional>

// The demo's members, fee query and wishes, each opened from the watch's settings hub: the vq71's
// members and their edit mode, its fee screen after a balance result, and the p3708's wishes with
// the text wish read and the voice wish not. A screenshot of each; then done() runs.
class QZ_MembersFeeWishesDemo : public QObject {
    Q_OBJECT
public:
    using Screenshot = std::function<void(const QString &name)>;

    QZ_MembersFeeWishesDemo(QWidget *window, Screenshot screenshot, std::function<void()> done, QObject *parent = nullptr);
    void start();

private:
    void later(std::function<void()> step);
    // Opens the settings hub of the watch and its row; then() runs once the row's screen shows.
    void openSettingRow(const QString &productId, int settingId, std::function<void()> then);
    void showMembers();
    void showFee();
    void showWishes();
    void closeFlow();

    QWidget *mWindow;
    Screenshot mScreenshot;
    std::function<void()> mDone;
};
