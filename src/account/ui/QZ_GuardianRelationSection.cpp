/*
 * Keeps the guardian's relation, name and portrait in step between a watch record, two buttons and
 * three pickers. show() sets the state from the record and has to come first, since it fixes the
 * mode and the name list that later range checks use. setBoundRelations() may then preselect a
 * free relation and decides, through mTrackerBindedRS_, which picker a tap opens. The picker's
 * answer comes back to one of three methods that update indexes, name and picture, and fillForm()
 * hands the result out. Indexes count from 0, while picture files and relation numbers count from
 * 1.
 */
#include "QZ_GuardianRelationSection.h"

#include "QZ_AddDeviceViewController.h"
#include "QZ_AppColors.h"
#include "QZ_CommonViewMethod.h"
#include "QZ_GlobalData.h"
#include "QZ_GuardianInfoViewController.h"
#include "QZ_KeyWindow.h"
#include "QZ_Localizable.h"
#include "QZ_NavigationController.h"
#include "QZ_ScreenFactoryTable.h"
#include "QZ_SelectRelationViewController.h"
#include "QZ_SocketKeys.h"
#include "QZ_SystemConfig.h"
#include "QZ_ViewStyle.h"
#include "QZ_WatchCapabilities.h"
#include "QZ_WearerInputForm.h"
#include "QZ_WebImageView.h"

#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QUrl>
#include <functional>

namespace {
constexpr int kOlderFamilyHead = QZ_WatchCapabilities::kRelationHeadOld;
constexpr int kNewerModelsHead = QZ_WatchCapabilities::kRelationHeadNew;
constexpr int kContactStyleNumbers = QZ_WatchCapabilities::kFnsContactList;
constexpr int kDefaultCustomPicture = 8;
constexpr int kAdding = QZ_AddDeviceViewController::Add;
constexpr int kViewing = QZ_AddDeviceViewController::View;
const QString kPlaceholder = QStringLiteral("qzadd_relation_vq71v64_9.png");

int headTypeOf(const QVariantMap &recordOrInfo)
{
    return QZ_SystemConfig::shareSystemConfig()->checkWatchRelationHeadType(recordOrInfo);
}

// Only an address the web-image loader may fetch: an http(s) prefix and a bare file name.
QString uploadedPortraitUrl(const QString &server, const QString &name)
{
    // The first character may not be a dot and a slash fits nowhere: "a-1.png" passes, ".png" and
    // "x/a.png" do not.
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z0-9_-][A-Za-z0-9._-]*$"));
    const QUrl prefix(server);
    if (!prefix.isValid() || (prefix.scheme() != QLatin1String("https") && prefix.scheme() != QLatin1String("http"))
        || prefix.host().isEmpty() || !plainName.match(name).hasMatch())
        return QString();
    // Joined as they stand, so the prefix has to end with its own slash.
    return server + name;
}
} // namespace

// The record is kept by reference, so the screen's map has to outlive this object. watchImei is
// called when a relation name is saved and so gives the number of that moment.
QZ_GuardianRelationSection::QZ_GuardianRelationSection(QZ_BaseViewController *screen, QWidget *content,
                                                       QVariantMap &record, std::function<QString()> watchImei)
    : QObject(screen), mScreen(screen), mDeviceInfo(record), mWatchImei(std::move(watchImei))
{
    mRelationTitleLabel = new QLabel(content);
    mRelationTitleLabel->setObjectName(QStringLiteral("mRelationTitleLabel"));
    mRelationSelectBtn = new QPushButton(content);
    mRelationSelectBtn->setObjectName(QStringLiteral("mRelationSelectBtn"));
    mGuardianPortraitLabel = new QLabel(content);
    mGuardianPortraitLabel->setObjectName(QStringLiteral("mGuardianPortraitLabel"));
    mPortraitSelectBtn = new QPushButton(content);
    mPortraitSelectBtn->setObjectName(QStringLiteral("mPortraitSelectBtn"));
    mPortraitSelectBtn->setFixedSize(44, 44);
    mPortraitSelectBtn->setIconSize(QSize(40, 40));
    // Framed where a tap changes it; in view mode the portrait alone, never the look of a button
    // switched off.
    mPortraitSelectBtn->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid %1; border-radius: 4px; background: white; }"
                                                     "QPushButton:disabled { border: none; background: transparent; }")
        .arg(QZ_AppColors::kLine.name()));
    for (QPushButton *button : {mRelationSelectBtn, mPortraitSelectBtn})
        connect(button, &QPushButton::clicked, this, &QZ_GuardianRelationSection::selectRelationAction);
}

bool QZ_GuardianRelationSection::isValideRelationInfo(const QVariantMap &info)
{
    return info.contains(QStringLiteral("productId")) && info.contains(QStringLiteral("sVer"))
           && info.contains(QStringLiteral("relationship"));
}

bool QZ_GuardianRelationSection::isNewRelationStyle() const
{
    // An empty record counts as the older style, so show() then takes the first name list.
    return !mDeviceInfo.isEmpty() && headTypeOf(mDeviceInfo) != kOlderFamilyHead;
}

QString QZ_GuardianRelationSection::relationImageName(int number, const QVariantMap &headSource) const
{
    // The number counts from 1: number 3 of the newer models' head type is
    // qzadd_relation_vq71v64_3.png, of another type qzadd_relationnew_3.png.
    return (headTypeOf(headSource) == kNewerModelsHead ? QStringLiteral("qzadd_relation_vq71v64_%1.png")
                                                       : QStringLiteral("qzadd_relationnew_%1.png"))
        .arg(number);
}

void QZ_GuardianRelationSection::showRelationPortrait(const QString &imageName, bool cropped)
{
    // An uploaded portrait sits in a separate background label, which would otherwise stay visible
    // together with the icon.
    if (QLabel *background = QZ_WebImageView::backgroundOf(mPortraitSelectBtn))
        background->hide();
    QImage image = QZ_ViewStyle::image(imageName).toImage();
    if (cropped)
        image = QZ_CommonViewMethod::scaleNewRelationImage(image);
    // The portrait shows in its colours while the button is off (view mode), not greyed.
    const QPixmap picture = QPixmap::fromImage(image);
    QIcon icon(picture);
    icon.addPixmap(picture, QIcon::Disabled);
    mPortraitSelectBtn->setIcon(icon);
}

void QZ_GuardianRelationSection::showUploadedPortrait()
{
    // The reverse of showRelationPortrait(): the icon is emptied so that no bundled portrait lies
    // over the uploaded one, and the label which that method may have hidden is shown again below.
    mPortraitSelectBtn->setIcon(QIcon());
    QZ_WebImageView::setBackgroundImageWithURL(mPortraitSelectBtn, uploadedPortraitUrl(mImageServer, mImageName),
                                               QZ_ViewStyle::image(kPlaceholder));
    if (QLabel *background = QZ_WebImageView::backgroundOf(mPortraitSelectBtn))
        background->show();
}

void QZ_GuardianRelationSection::show(int mode)
{
    mMode = mode;
    QZ_GlobalData *data = QZ_GlobalData::shareQZData();
    mRelationTitleLabel->setText(QZ_Localizable::text("监护关系"));
    mGuardianPortraitLabel->setText(QZ_Localizable::text("监护人头像"));
    // The first relation with its own portrait: a new watch's guardian is not shown as "爸爸"
    // beside the second relation's picture.
    mRelationShipId_ = 0;
    mRelationPicId_ = 0;
    mImageName.clear();
    const bool newStyle = isNewRelationStyle();
    // Uploaded portraits come from the upload server unless the record names its own; in add mode too.
    mImageServer = QZ_SystemConfig::shareSystemConfig()->getHttpUploadImagesUrl();
    // In add mode the record's relation, picture and upload are ignored, though its head type
    // still decides the name list and the pictures.
    if (mMode != kAdding && !mDeviceInfo.isEmpty()) {
        mRelationShipId_ = mDeviceInfo.value(QStringLiteral("relationShip")).toInt();
        mRelationPicId_ = mDeviceInfo.value(QStringLiteral("relationShipPic")).toInt();
        mImageName = mDeviceInfo.value(QStringLiteral("avatarFn")).toString();
        const QString server = mDeviceInfo.value(QStringLiteral("imageServer")).toString();
        if (!server.isEmpty())
            mImageServer = server;
    }
    if (newStyle) {
        const bool twelve = QZ_WatchCapabilities::watchIsProductIdAndLargerThanVerNumWithWatchInfo(QStringLiteral("p3708"), 0,
                                                                                              mDeviceInfo);
        mRelationshipArr = twelve ? data->get12HeadRealtionNameArr() : data->getSecondHeadRealtionNameArr();
        // The chosen list sets the range for both indexes: with twelve names 11 stays, while 12 or
        // -1 becomes 0. Without this a record written for a longer list would point past the end.
        if (mRelationShipId_ < 0 || mRelationShipId_ >= mRelationshipArr.size())
            mRelationShipId_ = 0;
        // Looked up by watch and index; the list serves here for the range of the index.
        mRelationName_ = data->getTrackerCustomRelationWithIndex(mDeviceInfo, mRelationShipId_);
        if (mRelationPicId_ < 0 || mRelationPicId_ >= mRelationshipArr.size())
            mRelationPicId_ = 0;
        showRelationPortrait(relationImageName(mRelationPicId_ + 1, mDeviceInfo), true);
    } else {
        mRelationshipArr = data->getFirstHeadRelationNameArr();
        if (mRelationShipId_ < 0 || mRelationShipId_ >= mRelationshipArr.size())
            mRelationShipId_ = 0;
        mRelationName_ = mRelationshipArr.value(mRelationShipId_);
        if (mRelationPicId_ < 0 || mRelationPicId_ >= mRelationshipArr.size())
            mRelationPicId_ = 0;
        showRelationPortrait(QStringLiteral("qzadd_relation_%1.png").arg(mRelationPicId_ + 1), false);
    }
    mRelationSelectBtn->setText(mRelationName_);
    mRelationSelectBtn->setEnabled(mMode != kViewing);
    mPortraitSelectBtn->setEnabled(mMode != kViewing);
    // Read after the lookup above, so a name in the record wins over it, in add mode too; the
    // index stays as it was.
    const QString recordName = mDeviceInfo.value(QStringLiteral("relationshipName")).toString();
    if (!recordName.isEmpty()) {
        mRelationName_ = recordName;
        mRelationSelectBtn->setText(recordName);
    }
    // Comes last because it replaces the bundled portrait drawn above. The picture id becomes the
    // custom marker after the range check, which might have reset it to 0.
    if (!mImageServer.isEmpty() && !mImageName.isEmpty()) {
        mRelationPicId_ = QZ_WearerInputForm::kCustomPortrait;
        showUploadedPortrait();
    }
}

void QZ_GuardianRelationSection::selectRelationAction()
{
    // The bound relations, not the record, choose the picker. Without them the tap falls through
    // to the older guardian picker.
    const bool known = isValideRelationInfo(mTrackerBindedRS_);
    if (known && QZ_SystemConfig::shareSystemConfig()->checkWatchFnsType(mTrackerBindedRS_) == kContactStyleNumbers) {
        QVariantMap contact{{QStringLiteral("picId"), mRelationPicId_},
                            {QStringLiteral("name"), mMode == kAdding ? QString() : mRelationName_},
                            {QStringLiteral("no"), 0},
                            {QStringLiteral("mobile"), QString()}};
        if (!mImageServer.isEmpty() && !mImageName.isEmpty()) {
            contact.insert(QStringLiteral("imageServer"), mImageServer);
            contact.insert(QStringLiteral("avatar"), mImageName);
        }
        // The contact editor belongs to the contacts feature, registered by name; it answers
        // QZ_AddContact_Info through the "answer" function it is given.
        QPointer<QZ_GuardianRelationSection> self(this);
        contact.insert(QStringLiteral("answer"), QVariant::fromValue(std::function<void(const QVariantMap &)>(
                                                     [self](const QVariantMap &info) {
                                                         if (self)
                                                             self->QZ_AddContact_Info(info);
                                                     })));
        mScreen->pushScreen(QZ_ScreenFactoryTable::shared().createNamedScreen(QStringLiteral("QZ_AddContactViewController"), contact));
        return;
    }
    // The picker may outlive this section, so its answer is dropped once the section is gone.
    QPointer<QZ_GuardianRelationSection> self(this);
    QZ_BaseViewController *picker = nullptr;
    if (known && headTypeOf(mTrackerBindedRS_) != kOlderFamilyHead) {
        auto *relation = new QZ_SelectRelationViewController;
        relation->setMRelationStr(mTrackerBindedRS_.value(QStringLiteral("relationship")).toString());
        relation->setMImeiStr(mTrackerBindedRS_.value(QZ_SocketKeys::kImei).toString());
        // Passed as an index from 0; the answer comes back as a number from 1, which
        // QZ_New_SelectRelationShip() converts.
        relation->setMSelectedRelationId(mRelationShipId_);
        relation->setMPreInfoDic(mDeviceInfo);
        relation->setMDelegate([self](int number, const QString &title) {
            if (self)
                self->QZ_New_SelectRelationShip(number, title);
        });
        picker = relation;
    } else {
        // setBoundRelations() leaves the map empty for unusable information or the older family,
        // and those watches end up here.
        auto *guardian = new QZ_GuardianInfoViewController;
        guardian->setMRelationShipID(mRelationShipId_);
        guardian->setMPicId(mRelationPicId_);
        guardian->setMDelegate([self](int relation, int picture) {
            if (self)
                self->QZ_Guardian_SelectRelationShip(relation, picture);
        });
        picker = guardian;
    }
    (new QZ_NavigationController(picker))->presentIn(QZ_KeyWindow::window());
}

void QZ_GuardianRelationSection::QZ_Guardian_SelectRelationShip(int relationIndex, int picId)
{
    // The two are checked apart: with nine names, relation 12 and picture 4 give relation 0 and
    // picture 4.
    mRelationPicId_ = picId >= 0 && picId < mRelationshipArr.size() ? picId : 0;
    mRelationShipId_ = relationIndex >= 0 && relationIndex < mRelationshipArr.size() ? relationIndex : 0;
    mRelationName_ = mRelationshipArr.value(mRelationShipId_);
    mRelationSelectBtn->setText(mRelationName_);
    showRelationPortrait(QStringLiteral("qzadd_relation_%1.png").arg(mRelationPicId_ + 1), false);
}

void QZ_GuardianRelationSection::QZ_New_SelectRelationShip(int relationNumber, const QString &title)
{
    // Relation and picture move together in this answer: number 3 sets both indexes to 2 and shows
    // picture 3. The number has to be 1 or more.
    mRelationPicId_ = relationNumber - 1;
    mRelationShipId_ = relationNumber - 1;
    mRelationName_ = title;
    mRelationSelectBtn->setText(title);
    showRelationPortrait(relationImageName(relationNumber, mDeviceInfo), true);
    // Saved under the watch number and the index from 0, the same index show() uses to look a name
    // up.
    QZ_GlobalData::shareQZData()->saveTrackerCustomRelation(mWatchImei(), mRelationShipId_, title);
}

void QZ_GuardianRelationSection::QZ_AddContact_Info(const QVariantMap &info)
{
    mRelationName_ = info.value(QStringLiteral("name")).toString();
    mRelationSelectBtn->setText(mRelationName_);
    const int picId = info.value(QStringLiteral("picId")).toInt();
    const QString avatar = info.value(QStringLiteral("avatar")).toString();
    // Ids up to 10 are bundled portraits, shown as file id + 1, so 0 is file 1 and 10 is file 11.
    // A missing picId reads as 0 and lands here.
    if (picId <= 10) {
        mRelationPicId_ = picId;
        mImageName.clear();
        // Cleared in the shared record too; otherwise the next show() would read the old file name
        // and bring the dropped portrait back.
        mDeviceInfo.insert(QStringLiteral("avatarFn"), QString());
        showRelationPortrait(QStringLiteral("qzadd_relation_vq71v64_%1.png").arg(picId + 1), true);
    } else if (!avatar.isEmpty()) {
        mRelationPicId_ = QZ_WearerInputForm::kCustomPortrait;
        mImageName = avatar;
        showUploadedPortrait();
    } else {
        // Index 8 is file 9, the same picture as kPlaceholder, so id and image agree.
        mRelationPicId_ = kDefaultCustomPicture;
        mImageName.clear();
        showRelationPortrait(kPlaceholder, true);
    }
    // The relation index is not read from the answer; the picture id, custom marker included,
    // serves as one.
    mRelationShipId_ = mRelationPicId_;
}

int QZ_GuardianRelationSection::getValidateRelationIndex() const
{
    if (!isValideRelationInfo(mTrackerBindedRS_) || headTypeOf(mTrackerBindedRS_) == kOlderFamilyHead)
        return 0;
    const QString taken = mTrackerBindedRS_.value(QStringLiteral("relationship")).toString();
    // Position i stands for relation i + 1 and a digit 0 marks it free: "110100" gives 3. A
    // character that is no digit has the value -1 and counts as taken.
    for (qsizetype i = 0; i < taken.size(); ++i)
        if (taken.at(i).digitValue() == 0)
            return int(i) + 1;
    return QZ_SelectRelationViewController::kFixedRelations + 1;
}

void QZ_GuardianRelationSection::updateValidateRelationShip(const QVariantMap &info)
{
    const int number = getValidateRelationIndex();
    if (number == 0)
        return;
    mRelationPicId_ = number - 1;
    mRelationShipId_ = number - 1;
    showRelationPortrait(relationImageName(number, info), true);
    const QString name = QZ_GlobalData::shareQZData()->getTrackerCustomRelationWithIndex(info, number - 1);
    // Without a known name the button keeps its text instead of going blank.
    if (!name.isEmpty()) {
        mRelationName_ = name;
        mRelationSelectBtn->setText(name);
    }
}

void QZ_GuardianRelationSection::setBoundRelations(const QVariantMap &info)
{
    // Cleared first, so unusable information does not leave the relations of an earlier call in
    // force.
    mTrackerBindedRS_.clear();
    if (!isValideRelationInfo(info) || headTypeOf(info) == kOlderFamilyHead)
        return;
    mTrackerBindedRS_ = info;
    // Later head type checks read the shared record, so it takes over these keys; with them it is
    // no longer empty, which isNewRelationStyle() needs.
    for (const char *key : {"productId", "relationship", "sVer"})
        mDeviceInfo.insert(QString::fromLatin1(key), info.value(QString::fromLatin1(key)));
    // Uses the mode of the last show(). A show() after this call sets the indexes anew and drops
    // the preselection.
    if (mMode != kViewing)
        updateValidateRelationShip(info);
}

void QZ_GuardianRelationSection::fillForm(QZ_WearerForm &form) const
{
    form.relationShipId = mRelationShipId_;
    form.relationPicId = mRelationPicId_;
    form.relationName = mRelationName_;
    form.imageName = mImageName;
}

void QZ_GuardianRelationSection::takeChecked(int relationShipId, int relationPicId)
{
    // Stores the indexes alone: button text and portrait are not redrawn.
    mRelationShipId_ = relationShipId;
    mRelationPicId_ = relationPicId;
}
