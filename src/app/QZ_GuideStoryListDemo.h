#pragma once

#include "BTGuideAlbumData.h"

#include <QObject>
#include <QString>
#include <functional>

class BTBaseAction;
class BTMachineGuideCGViewController;
class QZ_DemoSteps;
class QWidget;

// A guide album's story list, opened by its name with the first album the simulator's story
// service lists: the coloured header and its rows, a tap on a story (waiting, then playing as it
// streams from the simulator's audio host), a tap on another (the first stopped, the second
// playing), and back. Then an album of more than a page, dragged to its end: the header gone up
// with the rows, the grey rows and the load-more footer pulled; let go, the next page comes. A
// screenshot each; then done() runs.
class QZ_GuideStoryListDemo : public QObject {
    Q_OBJECT
public:
    using Screenshot = std::function<void(const QString &name)>;

    QZ_GuideStoryListDemo(QWidget *window, Screenshot screenshot, std::function<void()> done, QObject *parent = nullptr);
    void start();

private:
    BTMachineGuideCGViewController *screen() const;
    void openList();
    void playFirst();
    void switchStory();
    void back(std::function<void()> then);
    void openLongList();
    void dragToTheEnd(int strokesLeft);
    bool push(const BTGuideAlbumData &album);
    void tapRow(int row);
    int rowState(int row) const;

    // The finger rests at a stroke's end (the list follows it frame by frame); after the let-go
    // the momentum and overshoot settle within kStrokeRestMsecs.
    static constexpr int kHoldMsecs = 300;
    static constexpr int kStrokeRestMsecs = 900;
    static constexpr int kMaxStrokes = 30;
    // A stroke may carry the list a little further than the finger went.
    static constexpr int kClearOfTheEnd = 40;

    QWidget *mWindow;
    Screenshot mScreenshot;
    QZ_DemoSteps *mSteps;
    BTBaseAction *mGuideAction = nullptr;
    BTGuideAlbumData mLongAlbum;
};
