#pragma once

#include "QZ_BaseViewController.h"

#include <QList>
#include <QPointer>
#include <QVariantMap>

class QScrollArea;
class QZ_HttpJob;
class QZ_Timer;
class QZ_WishTableCell;
class QZ_WishVoiceDownload;
class QZ_WishVoiceTableViewCell;

// The wishes a p3708 child recorded, newest pushes at the end, each with its read mark: a text
// wish opens in an alert, a voice wish plays (downloaded and converted once, then from its WAV
// file). The download runs beside the interface; a later tap forgets the row waiting for it.
class QZ_WishListViewController : public QZ_BaseViewController {
    Q_OBJECT
public:
    static constexpr int kTextWish = 1;
    static constexpr int kVoiceWish = 0;

    explicit QZ_WishListViewController(QWidget *parent = nullptr);
    ~QZ_WishListViewController() override;

    QVariantList wishes() const;
    QList<int> mCellHeigthArray() const { return mCellHeigthArray_; }
    QZ_WishTableCell *cellForRow(int row) const { return mCells.value(row); }
    QScrollArea *mWishesTableView() const { return mWishesTableView_; }
    int playingRow() const { return mPlayingRow; }
    int mSelectPlayVoiceRow() const { return mSelectPlayVoiceRow_; }
    bool isDownloading() const;

    void calculateTableCellHeight();

protected:
    void viewDidLoad() override;

private:
    QString imei() const;
    QString voiceFolder() const;
    void reloadTable();
    QZ_WishTableCell *makeCell(int row, int width);
    void didSelectRow(int row);
    bool wantToPlayOneWishVoice(const QVariantMap &entry, int row);
    void httpRequest_DownloadWishVoice(const QVariantMap &entry);
    void downloadWishVoice_finished(QZ_HttpJob *job);
    void playWav(const QString &wavPath, int row, const QVariantMap &entry);
    void stopPlaying();
    void playVoiceFinish();
    void markRead(const QVariantMap &entry);
    void cancelDownload();

    QVariantMap mDevice;
    QVariantMap mWishDic;
    QList<int> mCellHeigthArray_;
    QScrollArea *mWishesTableView_ = nullptr;
    QWidget *mRows = nullptr;
    QList<QZ_WishTableCell *> mCells;
    int mPlayingRow = -1;
    int mSelectPlayVoiceRow_ = -1;
    QPointer<QZ_WishVoiceDownload> mHttpHandler;
    QZ_Timer *mPlayEnd = nullptr;
};
