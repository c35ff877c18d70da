#pragma once

#include "BTDataManager.h"
#include "BTMachineBaseActionVC.h"

#include <QPointF>
#include <QPointer>
#include <QPushButton>

class QZ_Timer;
class BTGuideListCell;

// Size: two purposes, the guide's album list and the hidden hold-to-talk bar for a toy message; to be split.
// The good-habit guide ("好习惯引导"): the guide's albums grouped by guide type, a section per type
// with the type's name above it and a row per album; a tap opens the album's story list. The list
// comes from the guide action (the module's cache for seven days). A hold-to-talk bar and a
// dimming layer for a message to the toy are built but stay hidden: no recorder stands behind them.
class BTMachineGuideViewController : public BTMachineBaseActionVC {
    Q_OBJECT
public:
    static inline const QString kStoryListScreen = QStringLiteral("BTMachineGuideCGViewController");
    // The album (a BTGuideAlbumData) handed to the story list's factory.
    static inline const QString kGuideDataArgument = QStringLiteral("curGuideData");
    static constexpr int kRowHeight = 60;
    static constexpr int kHeaderHeight = 35;
    static constexpr qint64 kRecordTickMsecs = 150;

    explicit BTMachineGuideViewController(QWidget *parent = nullptr);
    ~BTMachineGuideViewController() override;

    BTBaseAction *baseAction() override;

    // The table's sections: a group each, none when the first group is empty.
    int numberOfSectionsInTableView() const;
    int numberOfRowsInSection(int section) const;
    BTGuideGroup groupAt(int section) const;
    // A section's header (its text set for a section by fillHeaderInSection).
    static QWidget *viewForHeader();
    // The section's header shows the type text of its first album.
    void fillHeaderInSection(QWidget *header, int section) const;
    // The table row of an album, or -1.
    int tableRowOf(int section, int row) const;
    // The album's cell while it is in sight, else nullptr.
    BTGuideListCell *cellAt(int section, int row) const;

    // The hold-to-talk bar (made on first read; hidden at every read), its buttons and the layer.
    QWidget *bottomView();
    QPushButton *arrowButton() const { return mArrowButton; }
    QPushButton *voiceButton() const { return mVoiceButton; }
    QWidget *bgView() const { return mBgView; }
    void showBgView();
    void removeBgView();

    bool isCanceling() const { return mIsCanceling; }
    void setIsCanceling(bool canceling) { mIsCanceling = canceling; }
    QString recoderCopyName() const { return mRecoderCopyName; }
    void setRecoderCopyName(const QString &name) { mRecoderCopyName = name; }
    QPointF firstTouchPoint() const { return mFirstTouchPoint; }
    void setFirstTouchPoint(const QPointF &point) { mFirstTouchPoint = point; }
    qint32 eArrowType() const { return mEArrowType; }

    // "zeviRevoz/recorders" in the documents folder.
    static QString recordsPath();
    // The file's size, -1 when there is no such file.
    static qint32 getFileSize(const QString &path);
    void createTimer();
    void destroyTimer();
    bool hasTimer() const { return mTimer != nullptr; }

    // The bar's handlers: the recording ones do nothing.
    void beginRecord() {}
    void recordFinished() {}
    void playSoundTouch() {}
    void playPcm() {}
    void StartconvertPcmToMp3(const QString &pcmFile, const QString &mp3FileName) { Q_UNUSED(pcmFile) Q_UNUSED(mp3FileName) }
    void onClickVoiceButton() {}
    void onClickArrowButton() {}
    void updateRecord() {}
    void finishedRecord();
    // The finger at the point (in the screen's coordinates): more than 50 up from where the hold
    // began cancels the recording and deletes its files.
    void mayCancelRecord(const QPointF &point);

protected:
    QVariantList tableViewArrayWithObj(const BTActionData &obj) override;
    quint64 tableViewCountWithObj(const BTActionData &obj) override;
    quint64 tableViewItemCountWithObj(const BTActionData &obj) override;
    void reloadData() override;
    int numberOfRows() const override { return int(mRows.size()); }
    int kindOfRow(int row) const override;
    int heightForRowAtIndexPath(int row) const override;
    QWidget *tableViewCellOfKind(int kind) override;
    void fillCell(QWidget *cell, int row) override;
    void rowSelected(int row) override;

    void viewDidLoad() override;
    void viewWillAppear() override;

private:
    enum RowKind { kAlbumKind, kHeaderKind };

    // Table row -> (section, row); the header's row is -1.
    QList<std::pair<int, int>> mRows;
    // Table row of each section's header.
    QList<int> mSectionStarts;
    QPointer<QWidget> mBottomView;
    QPointer<QPushButton> mArrowButton;
    QPointer<QPushButton> mVoiceButton;
    QPointer<QWidget> mBgView;
    QZ_Timer *mTimer = nullptr;
    QString mRecoderCopyName;
    QPointF mFirstTouchPoint;
    qint32 mEArrowType = 0;
    bool mIsCanceling = false;
};
