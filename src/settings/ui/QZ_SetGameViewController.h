#pragma once

#include "QZ_BaseViewController.h"

#include <QVariantMap>

class QPushButton;
class QZ_PagedScrollArea;
class QZ_SegmentedControl;

// The watch's three motion games (shooting, drumming, a magic wand), one page of instructions
// each: the guardian picks a game and the hand the watch is worn on, and starts or stops the game
// on the selected watch. A start is refused while an enabled silent period covers the present.
class QZ_SetGameViewController : public QZ_BaseViewController {
    Q_OBJECT
public:
    static constexpr qint64 kNetHudTimeoutMsecs = 60 * 1000;
    static constexpr int kGames = 3;

    explicit QZ_SetGameViewController(QWidget *parent = nullptr);
    ~QZ_SetGameViewController() override;

    QZ_SegmentedControl *mGameTypeSeg() const { return mGameTypeSeg_; }
    QZ_SegmentedControl *mHandTypeSeg() const { return mHandTypeSeg_; }
    QZ_PagedScrollArea *mBackScrollview() const { return mBackScrollview_; }
    QPushButton *mSetGameBtn() const { return mSetGameBtn_; }
    QVariantMap mGameStatusDic() const { return mGameStatusDic_; }
    bool isBusy() const { return mNetHud != 0; }

    void initStartEndBtn(int game);
    // True when a start is allowed now.
    bool isInSilentTime() const;
    void segValueChanged(QZ_SegmentedControl *sender);
    // The pager came to rest on a page: its game becomes the selected one.
    void scrollViewDidEndDecelerating(int page);
    void setGameStartAction();
    void socketCall_startGame(int game, bool on);

protected:
    void viewDidLoad() override;
    void viewWillAppear() override;
    void viewWillDisappear() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QString selectedImei() const;
    void hearWatchReplies();
    void initViewElement();
    QWidget *initGamePage(int game);
    void modifyViewFrame();
    void hideNetHud();

    QZ_SegmentedControl *mGameTypeSeg_ = nullptr;
    QZ_SegmentedControl *mHandTypeSeg_ = nullptr;
    QZ_PagedScrollArea *mBackScrollview_ = nullptr; // shooting, drumming, magic wand
    QPushButton *mSetGameBtn_ = nullptr;
    QVariantMap mGameStatusDic_;
    int mNetHud = 0;
};
