#pragma once

#include <QObject>
#include <QString>
#include <functional>

// The demo's phone book and friends: the settings hub's number row on the p3708 (its phone book),
// longer than the screen and dragged to its last row and back, the editor of the contact with an uploaded photo, the hub's friends row on the vq71 and the
// rename pop-up of its friend. A screenshot of each; then done() runs.
class QZ_PhoneBookDemo : public QObject {
    Q_OBJECT
public:
    using Screenshot = std::function<void(const QString &name)>;

    QZ_PhoneBookDemo(QWidget *window, Screenshot screenshot, std::function<void()> done, QObject *parent = nullptr);
    void start();

private:
    void later(std::function<void()> step);
    void openHubRow(const QString &productId, int settingId, std::function<void()> then);
    // Strokes up (-1) or down (1) until the book's list stands at that end, then `then`.
    void scrollBook(int direction, int strokesLeft, std::function<void()> then);
    void showEditor();
    void showFriends();
    void showRename();
    void closeFlow();

    QWidget *mWindow;
    Screenshot mScreenshot;
    std::function<void()> mDone;
};
