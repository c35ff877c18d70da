#pragma once

#include "QZ_InfoTabWebScreen.h"

#include <QDateTime>

// The news tab: the news host's "newList.html". It loads on an appearance until a load has
// finished, and again on an appearance more than 1800 s after the last finished load; a pull
// of more than 100 points reloads it while no load is in progress. A tapped article opens as
// "资讯详情" with the share button.
class QZ_NewsViewController : public QZ_InfoTabWebScreen {
    Q_OBJECT
public:
    static constexpr qint64 kReloadAfterSecs = 1800;
    static constexpr qreal kPullReloadPoints = 100;

    explicit QZ_NewsViewController(QWidget *parent = nullptr);

    QString mWebUrlStr() const { return mWebUrlStr_; }
    QDateTime lastLoadTime() const { return lastLoadTime_; }
    bool isLoadSuccess() const { return isLoadSuccess_; }

protected:
    void viewDidLoad() override;
    void viewWillAppear() override;
    void viewDidDisappear() override;

    QString linkTitle(const QUrl &url) const override;
    int linkShowType() const override;

    void webViewDidFinishLoad() override;
    void webViewDidPullDown(qreal points) override;

private:
    bool isLoadSuccess_ = false;
    QString mWebUrlStr_;
    QDateTime lastLoadTime_;
    bool mPullAnswered = false;
};
