#pragma once

#include "BTDataManager.h"
#include "BTGVMatchPlayerManager.h"
#include "BTGetSingleMachineStoryAction.h"
#include "BTGuideAlbumData.h"
#include "BTLoadMoreFooterView.h"
#include "BTMachineBaseActionVC.h"
#include "BTNewErrorView.h"
#include "BTNewLoadingView.h"
#include "BTMaSStory.h"
#include "BTNetAudioData.h"

#include <QHash>
#include <QPointer>
#include <QPushButton>

class BTMachineCGCell;
class BTNetImageView;
class QLabel;
struct QZ_Notification;

// Size: one screen because the header, the rows and the player's three callbacks all follow the one playing
// index and its story; refreshing a stale address is a step before that story plays.
// The stories of one good-habit guide album under a header in the album's colour. A tap plays a
// story on the phone while it downloads, a second tap pauses it, another row switches to its
// story. Addresses 15 days old or older are fetched afresh before the story plays, and so is the
// address of a story whose download came out empty, once.
class BTMachineGuideCGViewController : public BTMachineBaseActionVC, public MatchPlayerManagerDelegate {
    Q_OBJECT
public:
    static inline const QString kScreenName = QStringLiteral("BTMachineGuideCGViewController");
    // The argument that carries the album when the screen is made by name.
    static inline const QString kGuideDataArgument = QStringLiteral("curGuideData");
    static constexpr int kRefreshOverlayTag = 9400;
    static constexpr qint64 kAddressLifeSecs = 1296000; // 15 days
    static constexpr qint64 kPlaysWithoutLinkCheck = 2;

    explicit BTMachineGuideCGViewController(QWidget *parent = nullptr);
    ~BTMachineGuideCGViewController() override;

    const BTGuideAlbumData &curGuideData() const { return mCurGuideData; }
    void setCurGuideData(const BTGuideAlbumData &album) { mCurGuideData = album; }
    // The album's colour: its number read as 0xRRGGBB (bits above those ignored).
    static QColor albumColor(qint64 uColor);
    // "\n" written as two characters becomes a line break.
    static QString introductionText(const QString &strInfo);
    static BTNetAudioData converData(const BTMaSStory &story);

    BTBaseAction *baseAction() override;
    void reloadData() override;
    void startGetMachineStoryAction(qint64 storyID);
    void cancelMachineStoryAction();
    void audioUrlInvalidate(const QZ_Notification &notification);

    // MatchPlayerManagerDelegate
    void playerWaitingWithIndex(qint64 index) override;
    void playerPlayingWithIndex(qint64 index) override;
    void playerStoppedWithIndex(qint64 index) override;

    BTGVMatchPlayerManager *mpm() const { return mMpm; }
    qint64 playIndex() const { return mPlayIndex; }
    BTGetSingleMachineStoryAction *machineStoryAction() const { return mMachineStoryAction; }
    // The stories shown, in order.
    QList<BTMaSStory> stories() const;
    BTMachineCGCell *cellAt(int row) const;
    QWidget *headerView() const { return mHeader; }
    QPushButton *backButton() const { return mBackButton; }

protected:
    QVariantList tableViewArrayWithObj(const BTActionData &obj) override;
    quint64 tableViewCountWithObj(const BTActionData &obj) override;
    QWidget *headerViewWithObj(const BTActionData &obj) override;
    QWidget *tableViewCellOfKind(int kind) override;
    void updateTableViewCellWithObject(QWidget *cell, const QVariant &object) override;
    void fillCell(QWidget *cell, int row) override;
    int heightForRowAtIndexPath(int row) const override;
    void rowSelected(int row) override;

    void viewDidLoad() override;
    void viewWillAppear() override;
    void viewWillDisappear() override;

private:
    void playStoryAt(int row);
    void onRefreshData(const BTActionData &data);
    void setCellState(qint64 row, int state);
    BTMaSStory *storyWithID(qint64 storyID, int *row = nullptr);

    BTGVMatchPlayerManager *mMpm = nullptr;
    qint64 mPlayIndex = 0;
    // The waiting, playing or resting mark of each row that has one; a reused cell takes its row's.
    QHash<qint64, int> mRowStates;
    BTGuideAlbumData mCurGuideData;
    QPointer<BTGetSingleMachineStoryAction> mMachineStoryAction;
    BTBaseActionDelegate *mRefreshDelegate = nullptr;
    // The album's entry of the module's cache: the rows, and what the next visit shows.
    std::shared_ptr<BTStoryListInfo> mStories;
    QPointer<QWidget> mHeader;
    QPointer<QLabel> mHeaderInfo;
    QPointer<BTNetImageView> mHeaderPicture;
    QPointer<QPushButton> mBackButton;
};
