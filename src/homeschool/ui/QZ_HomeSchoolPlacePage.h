#pragma once

#include "QZ_ArrivalMarkLocationDelegate.h"
#include "QZ_BaseViewController.h"
#include "QZ_HomeSchoolNearbySearch.h"
#include "QZ_NetHud.h"

#include <QVariantMap>

#include <optional>

class QPushButton;
class QZ_HomeSchoolAroundTableView;
struct QZ_HomeSchoolAnswer;

// The frame the school and home place pages share: the place's rows on top with the footer band
// under them, the places around its position below as shortcuts into the map picker (only the
// point confirmed there counts, never a listed name), and "保存" handing the record to the
// manager, the page leaving once the server took it. A page keeps its edits to itself until then.
class QZ_HomeSchoolPlacePage : public QZ_BaseViewController, public QZ_ArrivalMarkLocationDelegate {
    Q_OBJECT
    Q_INTERFACES(QZ_ArrivalMarkLocationDelegate)
public:
    QZ_HomeSchoolAroundTableView *aroundTableView() const { return mAroundTable; }
    const QZ_HomeSchoolNearbySearch *nearbySearch() const { return mNearby; }
    QPushButton *saveButton() const { return mSaveButton; }
    bool isBusy() const { return mNetHud.isShown(); }

    // The picker's answer; the next appearance shows the address and searches there.
    void arrivalMarkLocationBackWithFormatAddressLatitudeLongitudeView(const QString &address, double latitude,
                                                                     double longitude, QWidget *view) override;
    void naviBackBtnAction() override;

protected:
    struct Look {
        QString title;
        const char *nearbyKind; // one of the geocoder's nearby kinds
        QString aroundHeader;
        int detailTableTag;
        int aroundTableTag;
    };

    explicit QZ_HomeSchoolPlacePage(QWidget *parent = nullptr);

    // Builds the page once the record holds its defaults.
    void loadPage(const Look &look);
    // Lays the place's rows into the table and returns their height.
    virtual int addDetailRows(QWidget *table) = 0;
    virtual void saveBtnAction() = 0;
    // Ends typing before the page opens another or leaves.
    virtual void endEditing() {}

    void openPicker(const std::optional<QGeoCoordinate> &centre);
    // Asks for the places around the record's position, when it has one, and shows those known.
    void searchAroundPlace(int radiusMetres);
    // Hands the record over as a place of the type ("1" home, "2" school), busy until the answer.
    void savePlace(const QVariantMap &place, bool edit, const QString &type);

    void handleSocketDisconnect(const QZ_LinkDropped &dropped) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

    QVariantMap mPlace;

private:
    void layoutPage();
    void homeSchoolResponse(const QZ_HomeSchoolAnswer &answer);

    QZ_HomeSchoolNearbySearch *mNearby = nullptr;
    QZ_NetHud mNetHud;
    QWidget *mDetailTable = nullptr;
    QZ_HomeSchoolAroundTableView *mAroundTable = nullptr;
    QPushButton *mSaveButton = nullptr;
};
