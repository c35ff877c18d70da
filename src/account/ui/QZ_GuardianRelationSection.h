#pragma once

#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <functional>

class QLabel;
class QPushButton;
class QWidget;
class QZ_BaseViewController;
struct QZ_WearerForm;

// The guardian rows of the watch screen: the guardian's relation to the child and portrait, which
// picker a tap opens (the contact editor, the relation list of newer watches or the older
// guardian picker), what each answers, and the first free relation of a watch.
// The screen places the four widgets in its rows and shares its watch record: choices made here
// that the record must forget (a custom portrait dropped) are written back into it.
//   auto *guardian = new QZ_GuardianRelationSection(screen, content, record, [&] { return imei(); });
//   guardian->show(QZ_AddDeviceViewController::Edit);
class QZ_GuardianRelationSection : public QObject {
    Q_OBJECT
public:
    // Modes as the watch screen's: 0 adds a watch, 1 views one, 2 edits one.
    QZ_GuardianRelationSection(QZ_BaseViewController *screen, QWidget *content, QVariantMap &record,
                               std::function<QString()> watchImei);

    QLabel *relationTitle() const { return mRelationTitleLabel; }
    QPushButton *relationButton() const { return mRelationSelectBtn; }
    QLabel *portraitTitle() const { return mGuardianPortraitLabel; }
    QPushButton *portraitButton() const { return mPortraitSelectBtn; }

    // Fills the rows from the record for a mode.
    void show(int mode);
    // Opens the picker for the watch's relation style.
    void selectRelationAction();
    // The relations the watch's guardians hold, as the device server reports them; with usable
    // information outside the viewing mode the first free one is preselected.
    void setBoundRelations(const QVariantMap &info);
    void clearBoundRelations() { mTrackerBindedRS_.clear(); }
    // The relation fields of the wearer form, and what the form's check settled on.
    void fillForm(QZ_WearerForm &form) const;
    void takeChecked(int relationShipId, int relationPicId);

    // Answers of the guardian pickers and the contact editor.
    void QZ_Guardian_SelectRelationShip(int relationIndex, int picId);
    void QZ_New_SelectRelationShip(int relationNumber, const QString &title);
    void QZ_AddContact_Info(const QVariantMap &info);

    // The relation information of a watch as the device server reports it is usable.
    static bool isValideRelationInfo(const QVariantMap &info);
    // The first free relation number (1-6, 7 when all are taken) of mTrackerBindedRS; 0 without
    // usable information or for the older family.
    int getValidateRelationIndex() const;
    QVariantMap mTrackerBindedRS() const { return mTrackerBindedRS_; }
    int mRelationShipId() const { return mRelationShipId_; }
    int mRelationPicId() const { return mRelationPicId_; }
    QString mRelationName() const { return mRelationName_; }

private:
    void updateValidateRelationShip(const QVariantMap &info);
    bool isNewRelationStyle() const;
    void showRelationPortrait(const QString &imageName, bool cropped);
    void showUploadedPortrait();
    QString relationImageName(int number, const QVariantMap &headSource) const;

    QZ_BaseViewController *mScreen;
    QVariantMap &mDeviceInfo;
    std::function<QString()> mWatchImei;
    int mMode = 0;

    int mRelationShipId_ = 0;
    int mRelationPicId_ = 1;
    QString mRelationName_;
    QStringList mRelationshipArr;
    QString mImageServer;
    QString mImageName;
    QVariantMap mTrackerBindedRS_;

    QLabel *mRelationTitleLabel = nullptr;
    QPushButton *mRelationSelectBtn = nullptr;
    QLabel *mGuardianPortraitLabel = nullptr;
    QPushButton *mPortraitSelectBtn = nullptr;
};
