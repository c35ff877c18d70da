#pragma once

#include "QZ_BaseEditViewController.h"
#include "QZ_LuvetraVoiceMode.h"

#include <QList>
#include <QVariantMap>

class QScrollArea;
class QZ_ChatCellBase;

// The chat with one watch: its stored messages by time, then those still in flight, rebuilt on
// every chat notice and scrolled to the last row. A tap plays a voice message (converting it on
// its first play, marking a received one played), opens a position in the place picker, and a
// swipe deletes a message of this watch with its own files.
class QZ_VoiceViewController : public QZ_BaseEditViewController {
    Q_OBJECT
public:
    static constexpr int kDefaultRowHeight = 61;
    static constexpr qint64 kAnimationDelayMsecs = 500;
    static constexpr int kViewPositionState = 1006;

    explicit QZ_VoiceViewController(QWidget *parent = nullptr);
    ~QZ_VoiceViewController() override;

    // The watch's record; set before the screen is shown.
    void setMDeviceDic(const QVariantMap &device) { mDeviceDic_ = device; }
    const QVariantMap &mDeviceDic() const { return mDeviceDic_; }

    void showVoiceRecord();
    static qreal rowHeightFor(const QZ_LuvetraVoiceMode &voice);

    int numberOfRows() const { return int(mVoices.size()); }
    const QList<QZ_LuvetraVoiceMode> &messages() const { return mVoices; }
    QZ_ChatCellBase *cellAt(int row) const;
    QScrollArea *tableView() const { return mTable; }
    bool isScrolledToLastRow() const;

    void tableViewDidSelectRow(int row);
    // The swipe's delete: refused for a message still sending or arriving.
    void commitDeleteRow(int row);

protected:
    void viewDidLoad() override;
    void viewWillAppear() override;
    void viewWillDisappear() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QZ_ChatCellBase *makeCell(const QZ_LuvetraVoiceMode &voice);
    void layoutRows();
    void scrollToLastRow();
    void playVoiceAtRow(int row);
    void delayPlayVoice(int row);
    void openPosition(const QZ_LuvetraVoiceMode &voice);

    QVariantMap mDeviceDic_;
    QScrollArea *mTable = nullptr;
    QWidget *mRows = nullptr;
    QList<QZ_LuvetraVoiceMode> mVoices;
    QList<QZ_ChatCellBase *> mCells;
    int mSelectedRow = -1;
    bool mStickToLastRow = false; // until the guardian scrolls, a new range keeps the last row in view
};
