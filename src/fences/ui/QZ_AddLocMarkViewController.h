#pragma once

#include "QZ_ArrivalMarkLocationDelegate.h"
#include "QZ_BaseEditViewController.h"
#include "QZ_NetHud.h"

#include <QGeoCoordinate>
#include <QVariantList>
#include <QVariantMap>

class QLabel;
class QLineEdit;
class QPushButton;

// "常用位置" editor: one saved place of the selected watch, new (add mode) or changed (edit mode,
// with the mark handed over). The guardian types its name and picks its address on the place
// picker; a name already used or a point closer than 200 m to another place is refused before
// C_LOC_MARK / U_LOC_MARK goes out. A success closes the editor.
class QZ_AddLocMarkViewController : public QZ_BaseEditViewController, public QZ_ArrivalMarkLocationDelegate {
    Q_OBJECT
    Q_INTERFACES(QZ_ArrivalMarkLocationDelegate)
public:
    explicit QZ_AddLocMarkViewController(QWidget *parent = nullptr);

    // The mark to change; set before the editor is shown.
    void setMSavedLocDic(const QVariantMap &mark) { mSavedLocDic = mark; }
    bool isEditing() const { return !mSavedLocDic.isEmpty(); }

    QLineEdit *mLocNameField() const { return mLocNameField_; }
    QLabel *mAddressLabel() const { return mAddressLabel_; }
    QPushButton *addressButton() const { return mAddressBtn; }
    QPushButton *saveButton() const { return mSaveBtn; }

    void arrivalMarkLocationBackWithFormatAddressLatitudeLongitudeView(const QString &address, double latitude,
                                                                     double longitude, QWidget *view) override;

protected:
    void viewDidLoad() override;
    void handleSocketDisconnect(const QZ_LinkDropped &dropped) override;

private:
    void initViewElement();
    void initViewData();
    void getAddressFromLoc(const QGeoCoordinate &point);
    void selectAddressAction();
    void saveAction();
    bool judgeIsExitName(const QVariantList &places);
    bool judgeDistanceFromExitArrivalMarkTooClose(const QVariantList &places);
    void send(const QVariantMap &record, bool created);
    void saved(const QZ_ReplyEvent &reply, bool created);

    QVariantMap mSavedLocDic;
    QGeoCoordinate mPoint; // invalid until picked, or taken from the saved mark
    QVariantList mExitArivlMarkArr;
    QVariantMap mWatch;
    QZ_NetHud mNetHud;
    QLineEdit *mLocNameField_ = nullptr;
    QLabel *mAddressLabel_ = nullptr;
    QPushButton *mAddressBtn = nullptr;
    QPushButton *mSaveBtn = nullptr;
};
