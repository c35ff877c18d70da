#pragma once

#include <QVariantMap>
#include <QWidget>

class QFrame;
class QLabel;

// A watch's battery and signal as the latest report gave them: a title, a grey bar with its filled
// part and the percentage for the battery; a title and a bar for the signal, only for watches that
// report one. A watch without a battery report shows "--" rather than a made-up level.
class QZ_WatchLevelsView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBarWidth = 20;

    explicit QZ_WatchLevelsView(QWidget *parent = nullptr);

    // Shows the levels of the watch of this record; a record of a watch being added shows none.
    void showLevelsOf(const QVariantMap &record, bool adding);
    // 1 (weak) to 5 (full) from the latest report; 4 when the report has no signal.
    static int getSignalLevel(const QString &imei);

private:
    QLabel *mPowerTitleLabel = nullptr;
    QLabel *mPowerLabel = nullptr;
    QFrame *mPowerBackImgview = nullptr;
    QFrame *mPowerImgview = nullptr;
    QLabel *mSignalLabel = nullptr;
    QFrame *mSignalBackImgview = nullptr;
    QFrame *mSignalImgview = nullptr;
};
