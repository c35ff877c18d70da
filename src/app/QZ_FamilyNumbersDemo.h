#pragma once

#include <QObject>
#include <QString>
#include <functional>

// The demo's family numbers: function 20 on the vq71 (its extended list), the editor of the
// list's first entry, and the settings hub's family-number row on the vq18w (its eight old
// slots). A screenshot of each; then done() runs.
class QZ_FamilyNumbersDemo : public QObject {
    Q_OBJECT
public:
    using Screenshot = std::function<void(const QString &name)>;

    QZ_FamilyNumbersDemo(QWidget *window, Screenshot screenshot, std::function<void()> done, QObject *parent = nullptr);
    void start();

private:
    void later(std::function<void()> step);
    void showEditor();
    void showOldSlots();
    void closeFlow();

    QWidget *mWindow;
    Screenshot mScreenshot;
    std::function<void()> mDone;
};
