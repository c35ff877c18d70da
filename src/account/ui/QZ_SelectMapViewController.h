#pragma once

#include "QZ_BaseViewController.h"

class QLabel;
class QPushButton;

// The map service of the whole application: AMap or Google Maps, the one in use checked. Another
// choice is stored ("qz_mapType") and made effective at once: the map services start again and
// the guardian logs in again; the screen goes back a second later.
class QZ_SelectMapViewController : public QZ_BaseViewController {
    Q_OBJECT
public:
    static constexpr qint64 kBackDelayMsecs = 1000;

    explicit QZ_SelectMapViewController(QWidget *parent = nullptr);
    ~QZ_SelectMapViewController() override;

    void btnAction(int mapType);
    QLabel *mCheckedImgview() const { return mCheckedImgview_; }
    QPushButton *optionButton(int mapType) const;

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void initViewElements();
    void addLabel(const QString &text, int y, int points, const QColor &color);
    void addDivider(int y);
    // Every element spans the width less 20 points on each side, at its own top and height.
    void place(QWidget *element, int y, int height);
    void placeCheckMark();
    void hideNetHud();

    QLabel *mCheckedImgview_ = nullptr;
    QPushButton *mAMapBtn = nullptr;
    QPushButton *mGoogleBtn = nullptr;
    int mCheckedType = 0;
    int mNetHud = 0;
    struct Row {
        QWidget *element;
        int y;
        int height;
    };
    QList<Row> mRows;
};
