#pragma once

#include "QZ_BaseViewController.h"

#include <QList>
#include <QString>
#include <QVariantMap>

class QPushButton;

// The base of the ring-mode and connection-mode screens: one option of a short list is picked,
// sent with the screen's own word and, once confirmed, cached under the screen's key for the
// watch it was sent for. A push for this watch, or a refusal, puts the selection back on the
// cached value; a push for another watch leaves the selection and the pending save alone.
class QZ_WatchOptionViewController : public QZ_BaseViewController {
    Q_OBJECT
public:
    static constexpr qint64 kNetHudTimeoutMsecs = 60 * 1000;
    static constexpr qint64 kLeaveDelayMsecs = 1000;
    static constexpr int kHeadingIconSide = 20;
    static constexpr int kCheckSide = 20;

    struct Option {
        int value;
        QString text;
        QString note;
    };
    struct Form {
        QString title;
        QString icon;
        QString heading;
        QList<Option> options;
        int defaultValue;
        int upperLimit;
        QString cacheKey;
        QZ_ReplyWord replyWord;
        QZ_ReplyWord pushWord;
        QString analyticsPage;
        bool (*send)(const QVariantMap &record);
    };

    ~QZ_WatchOptionViewController() override;

    int currentValue() const { return mValue; }
    QList<QPushButton *> mBtnArr() const { return mBtnArr_; }
    bool isBusy() const { return mNetHud != 0; }
    QPushButton *saveButton() const { return mSaveBtn; }

    void setTypeAction(QPushButton *sender);
    void save();

protected:
    QZ_WatchOptionViewController(Form form, QWidget *parent);

    void viewDidLoad() override;
    void resizeEvent(QResizeEvent *event) override;
    void viewWillAppear() override;
    void viewWillDisappear() override;
    void handleSocketDisconnect(const QZ_LinkDropped &dropped) override;

private:
    QString selectedImei() const;
    QPushButton *optionRow(const Option &option);
    void fitRowsToWidth();
    void hearWatchReplies();
    // Puts the selection back on the watch's cached value and drops any pending entry.
    void showCachedValue();
    int cachedValue(const QString &imei) const;
    QVariantMap cachedEntry(const QString &imei) const;
    void select(int value);
    void hideNetHud();

    Form mForm;
    int mValue = 0;
    QList<QPushButton *> mBtnArr_;
    QPushButton *mSaveBtn = nullptr;
    // The entry sent and not yet confirmed, with the watch it was sent for.
    QString mPendingImei;
    QVariantMap mNewSetDic;
    // The selected watch's cache entry as last read: a push that leaves it as it was spoke of
    // another watch (the push names its watches only in what it caches).
    QVariantMap mReadEntry;
    int mNetHud = 0;
};
