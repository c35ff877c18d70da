#pragma once

#include "QZ_ArrivalMarkLocationDelegate.h"
#include "QZ_BaseViewController.h"
#include "QZ_HomeSchoolNearbySearch.h"
#include "QZ_NetHud.h"

#include <QVariantMap>

class QPushButton;
class QZ_HomeSchoolAroundTableView;
class QZ_NewHomeSchoolAddressInfoPageDetailAddressTableViewCell;

// "学校的地址": where the selected watch's school is, a point picked on the map with its address,
// and the schools around that point as shortcuts into the picker (only the point confirmed there
// counts, never a listed name). "保存" hands the place, as type "2", to the manager: an add
// (20001) or, for a school the server knows, an edit (20002), after which today's events go.
class QZ_NewHomeSchoolSchoolAddressInfoPageViewController : public QZ_BaseViewController,
                                                            public QZ_ArrivalMarkLocationDelegate {
    Q_OBJECT
    Q_INTERFACES(QZ_ArrivalMarkLocationDelegate)
public:
    static constexpr int kAddState = 20001;
    static constexpr int kEditState = 20002;
    static constexpr int kDetailTableTag = 20001;
    static constexpr int kAroundTableTag = 20002;

    explicit QZ_NewHomeSchoolSchoolAddressInfoPageViewController(QWidget *parent = nullptr);

    // "pageState" and, for an edit, "schoolPostion", as the main page opens it.
    void setArguments(const QVariantMap &args);
    void setPageState(int state) { mPageState = state; }
    void setSchoolPostion(const QVariantMap &school) { mSchoolPostion = school; }
    int pageState() const { return mPageState; }
    const QVariantMap &schoolPostion() const { return mSchoolPostion; }

    QZ_NewHomeSchoolAddressInfoPageDetailAddressTableViewCell *addressRow() const { return mAddressRow; }
    QZ_HomeSchoolAroundTableView *aroundTableView() const { return mAroundTable; }
    const QZ_HomeSchoolNearbySearch *nearbySearch() const { return mNearby; }
    QPushButton *saveButton() const { return mSaveButton; }
    bool isBusy() const { return mNetHud.isShown(); }

    void arrivalMarkLocationBackWithFormatAddressLatitudeLongitudeView(const QString &address, double latitude,
                                                                     double longitude, QWidget *view) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear() override;
    void handleSocketDisconnect(const QZ_Notification &notification) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void initView();
    void updateViewData();
    void layoutPage();
    void openPicker(const std::optional<QGeoCoordinate> &centre);
    void saveBtnAction();
    void homeSchoolResponse(const QZ_Notification &notification);

    int mPageState = kAddState;
    QVariantMap mSchoolPostion;
    QString mSchoolAddressText;
    QZ_HomeSchoolNearbySearch *mNearby = nullptr;
    QZ_NetHud mNetHud;
    QWidget *mDetailTable = nullptr;
    QZ_NewHomeSchoolAddressInfoPageDetailAddressTableViewCell *mAddressRow = nullptr;
    QZ_HomeSchoolAroundTableView *mAroundTable = nullptr;
    QPushButton *mSaveButton = nullptr;
};
