#pragma once

#include "QZ_BaseViewController.h"
#include "QZ_HistoryAnnotationView.h"
#include "QZ_HistoryAnotation.h"
#include "QZ_HistoryDay.h"
#include "QZ_NetHud.h"
#include "QZ_SocketHistoryLoc.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QVariantList>
#include <optional>

class QLabel;
class QPushButton;
class QZ_MapView;
class QZ_PickerPanel;

// Size: one screen because the dots, the date picker, the stepping buttons and the info panel all show the
// one day's points and the one selected point; the pending request and the address look-ups belong to that
// day.
// One day's positions of the selected watch as dots on the map (AMap or Google vocabulary), the
// first one selected: the day chosen in a sliding date picker under the day button, the points
// stepped through with the previous and next buttons or by a tap, the selected point's time, type
// and address (reverse geocoded when the server gave none) in the info panel. Only the reply to
// this screen's own pending request is drawn, and an address only ever lands on the day it was
// asked for.
class QZ_HistoryLocationViewController : public QZ_BaseViewController {
    Q_OBJECT
public:
    static constexpr int kPickerHeight = 216;
    static constexpr int kReverseRadiusMetres = 200;
    static constexpr double kRegionSpan = 0.015;
    static constexpr double kGoogleZoom = 15;

    explicit QZ_HistoryLocationViewController(QWidget *parent = nullptr);

    QZ_MapView *mapView() const { return mMapView; }
    QPushButton *mNaviTitleBtn() const { return mDayButton; }
    QPushButton *mPreDotBtn() const { return mPreviousButton; }
    QPushButton *mNextDotBtn() const { return mNextButton; }
    QLabel *mLocTypeImgview() const { return mTypeIcon; }
    QLabel *mAddressLabel() const { return mAddress; }
    QLabel *mTimeLabe() const { return mTime; }
    QZ_PickerPanel *mDatePickerview() const { return mPicker; }
    QZ_HistoryAnnotationView *selectedView() const { return mSelectedView; }
    const QVariantList &mAllPointsArr() const { return mPoints; }
    QString mRequestDateStr() const { return mRequestDate; }
    // The index of the point shown selected; none while no point is.
    std::optional<int> selectedIndex() const { return mSelected; }
    bool isBusy() const { return mNetHud.isShown(); }

    static QString getDayString(const QDate &date);

    void openDatePickerAction();
    void closeDatePicker();
    void checkLastDotAction();
    void checkeNextDotAction();
    void selectOneAnnotation(int index);
    // A tap on the dot of the point.
    void tapPoint(int index);
    // Draws the valid points of a day's track (the "locs" of its reply) in place of the shown day.
    void showDayPoints(const QVariantList &locs);

protected:
    void viewDidLoad() override;
    void viewWillAppear() override;
    void viewDidAppear() override;
    void viewWillDisappear() override;
    void resizeEvent(QResizeEvent *event) override;
    void handleSocketDisconnect(const QZ_LinkDropped &dropped) override;

private:
    bool isGoogle() const;
    QVariantMap device() const;
    void hearWatchReplies();
    void initMapview();
    void initNaviTitleBtn();
    void initPickerDateView();
    void initShowAddressView();
    void initBottomView();
    void liftScaleAboveBottomView();
    void centreOnLatestLocation();
    void centreOn(const QGeoCoordinate &point, bool keepZoom);
    void socketCall_getHistory();
    void pickerClosed();
    void showOneDayPoints();
    void clearDay();
    void showSelectInfo(int index);
    void markSelected(std::optional<int> index);
    void searchAddressFromLoc(const QVariantMap &loc, int index);
    void backgroundTapped();
    void stepTo(const QZ_HistoryDay::Step &step, QPushButton *button);
    static QGeoCoordinate coordinateOf(const QVariantMap &point);

    QZ_MapView *mMapView = nullptr;
    QPushButton *mDayButton = nullptr;
    QZ_PickerPanel *mPicker = nullptr;
    QWidget *mInfoPanel = nullptr;
    QLabel *mTypeIcon = nullptr;
    QLabel *mAddress = nullptr;
    QLabel *mTime = nullptr;
    QWidget *mBottomView = nullptr;
    QPushButton *mPreviousButton = nullptr;
    QPushButton *mNextButton = nullptr;

    QVariantList mPoints;
    QList<QZ_HistoryAnotation> mAnnotations;
    QHash<int, int> mIndexOfMarker;
    QPointer<QZ_HistoryAnnotationView> mSelectedView;
    std::optional<int> mSelected;
    QString mRequestDate;
    // The stamp of the day request waiting for its reply; empty when none is.
    QString mPendingStamp;
    // Owns the address look-ups of the day on show: a new day drops their answers with it.
    QPointer<QObject> mDayLookups;
    QZ_NetHud mNetHud;
};
