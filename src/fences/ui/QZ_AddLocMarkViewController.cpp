/*
 * Edits one saved place of the current watch and sends it to the server as a new record or as a
 * change to the mark handed in. Loading the view takes the watch, builds the widgets, fills them
 * from that mark and fetches the places already stored for the wearer. Saving checks the input
 * first, then compares it with the other places, and only then sends. The reply comes back through
 * the two handlers set in viewDidLoad and ends in saved. Whether mSavedLocDic is empty decides
 * between create and update, so it must be set before the view loads.
 */
#include "QZ_AddLocMarkViewController.h"

#include "QZ_AppColors.h"
#include "QZ_ArrivalMarkLocationViewController.h"
#include "QZ_CommonViewMethod.h"
#include "QZ_FenceNet.h"
#include "QZ_Geocoder.h"
#include "QZ_GlobalData.h"
#include "QZ_KeyWindow.h"
#include "QZ_Localizable.h"
#include "QZ_Notifier.h"
#include "QZ_PlacePickerState.h"
#include "QZ_SavedPlaceRules.h"
#include "QZ_SocketEngine.h"
#include "QZ_SocketKeys.h"
#include "QZ_SocketLocMark.h"
#include "QZ_TextInputFilter.h"
#include "QZ_ViewStyle.h"
#include "QZ_WearerKey.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString kEditorTextStyle = QStringLiteral("color: %1; background: transparent;")
    .arg(QZ_AppColors::kBodyText.name());

// A 1 pixel rule, inset by 20 on both sides: at a width of 360 it is 320 long and runs from 20 to
// 340.
void addLine(QWidget *parent, int y, int width)
{
    auto *line = new QWidget(parent);
    line->setGeometry(20, y, width - 40, 1);
    line->setAttribute(Qt::WA_StyledBackground);
    line->setStyleSheet(QStringLiteral("background: %1;").arg(QZ_AppColors::kLine.name()));
}

QLabel *addCaption(QWidget *parent, const char *text, int y)
{
    auto *caption = new QLabel(QZ_Localizable::text(text), parent);
    caption->setGeometry(20, y, 70, 20);
    caption->setFont(QZ_ViewStyle::systemFont(14));
    caption->setStyleSheet(kEditorTextStyle);
    return caption;
}
} // namespace

QZ_AddLocMarkViewController::QZ_AddLocMarkViewController(QWidget *parent) : QZ_BaseEditViewController(parent)
{
    setObjectName(QStringLiteral("QZ_AddLocMarkViewController"));
}

void QZ_AddLocMarkViewController::viewDidLoad()
{
    QZ_BaseEditViewController::viewDidLoad();
    setTitle(QZ_Localizable::text("常用位置"));
    // A QWidget subclass does not paint a style sheet background by itself; this attribute makes
    // Qt draw it.
    setAttribute(Qt::WA_StyledBackground);
    // The class selector keeps the white on this widget; a bare rule would cascade to the child
    // widgets.
    setStyleSheet(QStringLiteral("QZ_AddLocMarkViewController { background: white; }"));
    mSaveBtn = createNaviRightBtnWithSelector(QZ_Localizable::text("保存"), [this] { saveAction(); });
    // Kept as a copy from load time, so the record still names this watch if the current device
    // changes while the editor is open.
    mWatch = QZ_GlobalData::shareQZData()->mCurDeviceInfo();
    initViewElement();
    // Has to follow initViewElement, because it writes into the field and the label made there.
    initViewData();
    const QVariant wearId = mWatch.value(QZ_SocketKeys::kWearID);
    // Without a wearer id the list stays empty, and the name and distance checks have no places to
    // compare with.
    if (!QZ_WearerKey::isNull(wearId))
        mExitArivlMarkArr = QZ_GlobalData::shareQZData()->getOneDeviceArrivaMark(wearId);
    // Only this editor's own requests: the list below it sends U_LOC_MARK too.
    hearReply(QZ_SocketLocMark::kCreateWord, [this](const QZ_ReplyEvent &reply) {
        if (reply.id().toInt() == QZ_SocketLocMark::kCreatePlaceId)
            saved(reply, true);
    });
    hearReply(QZ_SocketLocMark::kUpdateWord, [this](const QZ_ReplyEvent &reply) {
        if (reply.id().toInt() == QZ_SocketLocMark::kUpdateId)
            saved(reply, false);
    });
}

// The rules at 40, 90 and 166 bound two rows: the name from 40 to 90 and the address from 90 to
// 166.
void QZ_AddLocMarkViewController::initViewElement()
{
    const int width = QZ_KeyWindow::screenSize().width();
    addLine(this, 40, width);
    addLine(this, 90, width);
    addLine(this, 166, width);
    addCaption(this, "位置名称", 55);
    mLocNameField_ = new QLineEdit(this);
    mLocNameField_->setObjectName(QStringLiteral("mLocNameField"));
    // Starts where the caption ends (20 + 70) and stops 20 short of the right edge: at a width of
    // 360, 90 + 250 = 340.
    mLocNameField_->setGeometry(90, 40, width - 110, 50);
    mLocNameField_->setFont(QZ_ViewStyle::systemFont(14));
    mLocNameField_->setStyleSheet(QStringLiteral("QLineEdit { color: %1; border: none; background: transparent; }")
        .arg(QZ_AppColors::kBodyText.name()));
    mLocNameField_->setPlaceholderText(QZ_Localizable::text("请输入常用位置名称"));
    adoptTextField(mLocNameField_);
    // The same maximum goes to the input filter and to the textChanged handler below. textChanged
    // is also emitted for text set by code, so the saved name filled in by initViewData passes the
    // limit too.
    QZ_TextInputFilter::install(mLocNameField_, QZ_SavedPlaceRules::kNameMaxLength);
    connect(mLocNameField_, &QLineEdit::textChanged, this,
            [this] { QZ_CommonViewMethod::limitInputWithField(QZ_SavedPlaceRules::kNameMaxLength, mLocNameField_); });

    addCaption(this, "位置地址", 105);
    mAddressLabel_ = new QLabel(this);
    mAddressLabel_->setObjectName(QStringLiteral("mAddressLabel"));
    mAddressLabel_->setGeometry(20, 125, width - 40, 40);
    mAddressLabel_->setFont(QZ_ViewStyle::systemFont(12));
    mAddressLabel_->setStyleSheet(kEditorTextStyle);
    mAddressLabel_->setWordWrap(true);
    // Created after the label and therefore stacked above it: a click anywhere in the row, on the
    // address text too, reaches this button, which draws nothing itself.
    mAddressBtn = new QPushButton(this);
    mAddressBtn->setObjectName(QStringLiteral("selectAddressBtn"));
    mAddressBtn->setGeometry(20, 90, width - 40, 76);
    mAddressBtn->setFlat(true);
    mAddressBtn->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    connect(mAddressBtn, &QPushButton::clicked, this, &QZ_AddLocMarkViewController::selectAddressAction);
}

// Add mode leaves everything empty. In edit mode a stored address is shown as it is, and only a
// mark with a valid point but no address is looked up.
void QZ_AddLocMarkViewController::initViewData()
{
    if (!isEditing())
        return;
    // Set even when the address is known: saveAction refuses an invalid point, and the picker
    // opens at this one.
    mPoint = QZ_PlacePickerState::coordinateOf(mSavedLocDic);
    const QString address = mSavedLocDic.value(QZ_SocketKeys::kAddress).toString();
    if (!address.isEmpty())
        mAddressLabel_->setText(address);
    else if (mPoint.isValid())
        getAddressFromLoc(mPoint);
    mLocNameField_->setText(mSavedLocDic.value(QStringLiteral("name")).toString());
}

// The label stays empty until the callback fills it, and until then saveAction refuses to save for
// want of an address. With no geocoder installed the user has to pick the place again.
void QZ_AddLocMarkViewController::getAddressFromLoc(const QGeoCoordinate &point)
{
    QZ_Geocoder *geocoder = QZ_Geocoder::installed();
    if (!geocoder)
        return;
    geocoder->reverseGeocode(point, 1000, this, [this](bool ok, const std::optional<QZ_PlaceDetails> &place, const QString &) {
        // A place picked meanwhile has its own address.
        if (ok && place && !place->formattedAddress.isEmpty() && mAddressLabel_->text().isEmpty())
            mAddressLabel_->setText(place->formattedAddress);
    });
}

void QZ_AddLocMarkViewController::selectAddressAction()
{
    auto *picker = new QZ_ArrivalMarkLocationViewController;
    picker->setState(QZ_PlacePickerState::SavedPlace);
    // In add mode there is no point before the first pick, so the picker is then left without a
    // start position.
    if (mPoint.isValid())
        picker->setLocationCoordinate(mPoint);
    // The result comes back through this delegate, in the method below; nothing is read from the
    // picker here.
    picker->setArrivalMarkLocationDelegate(this);
    picker->loadViewIfNeeded();
    pushScreen(picker);
}

void QZ_AddLocMarkViewController::arrivalMarkLocationBackWithFormatAddressLatitudeLongitudeView(const QString &address,
                                                                                              double latitude, double longitude,
                                                                                              QWidget *)
{
    // Point and address are replaced together, so the record never pairs the new point with the
    // old address.
    mPoint = QGeoCoordinate(latitude, longitude);
    mAddressLabel_->setText(address);
}

// ---- saving --------------------------------------------------------------------------------

void QZ_AddLocMarkViewController::saveAction()
{
    // Editing is ended before the text is read, so the name that is checked is also the one that
    // is sent.
    mLocNameField_->clearFocus();
    textFieldDidEndEditing(mLocNameField_);
    const QString name = mLocNameField_->text();
    if (name.isEmpty()) {
        QZ_Notifier::instance().showToast(QZ_Localizable::text("请输入常用位置名称"));
        return;
    }
    // Both are needed: a mark without a stored address can have a valid point while its address
    // lookup is still open.
    if (mAddressLabel_->text().isEmpty() || !mPoint.isValid()) {
        QZ_Notifier::instance().showToast(QZ_Localizable::text("请选择常用位置地址"));
        return;
    }
    // When editing, the mark itself is left out of the comparison; its own unchanged name, or a
    // distance of 0 m to its old point, would otherwise refuse the save.
    const QVariantList places = isEditing() ? QZ_SavedPlaceRules::others(mExitArivlMarkArr, mSavedLocDic) : mExitArivlMarkArr;
    // The name is judged first and a hit skips the distance check, so at most one alert comes up.
    if (judgeIsExitName(places) || judgeDistanceFromExitArrivalMarkTooClose(places))
        return;
    const QString address = mAddressLabel_->text();
    if (!isEditing()) {
        send(QZ_SavedPlaceRules::createRecord(name, address, mPoint, mWatch), true);
        return;
    }
    // A mark the server never numbered cannot be changed there.
    if (!mSavedLocDic.contains(QZ_SocketKeys::kId))
        return;
    send(QZ_SavedPlaceRules::updateRecord(mSavedLocDic, name, address, mPoint, mWatch), false);
}

// True means the save has to stop; the alert is already shown, so the caller just returns.
bool QZ_AddLocMarkViewController::judgeIsExitName(const QVariantList &places)
{
    if (!QZ_SavedPlaceRules::nameTaken(places, mLocNameField_->text()))
        return false;
    QZ_Notifier::instance().showAlert(QZ_Localizable::text("温馨提示"), QZ_Localizable::text("当前常用位置名称已存在,换一个吧!"),
                                      {QZ_Localizable::text("确定")});
    return true;
}

bool QZ_AddLocMarkViewController::judgeDistanceFromExitArrivalMarkTooClose(const QVariantList &places)
{
    // The optional holds the place that is in the way, and its name goes into the message in
    // quotes.
    const std::optional<QVariantMap> close = QZ_SavedPlaceRules::tooClose(places, mPoint);
    if (!close)
        return false;
    const QString message = QZ_Localizable::text("当前位置距离常用位置") + QLatin1Char('"') + close->value(QStringLiteral("name")).toString()
                            + QLatin1Char('"') + QZ_Localizable::text("小于200米,无需设置");
    QZ_Notifier::instance().showAlert(QZ_Localizable::text("温馨提示"), message, {QZ_Localizable::text("确定")});
    return true;
}

// Leaves the input untouched when nothing can be sent, so the user can press save again. The
// indicator appears only for a package that was sent, and then stays until saved or
// handleSocketDisconnect hides it.
void QZ_AddLocMarkViewController::send(const QVariantMap &record, bool created)
{
    if (!QZ_SocketEngine::shareQZSocket()->getNetcallAvailable(true))
        return;
    const bool sent = created ? QZ_SocketLocMark::packageCreateLocMark({record})
                              : QZ_SocketLocMark::packageUpdateLocMarkHsUpdateState({record}, 0);
    if (sent)
        mNetHud.show();
}

// A failure keeps the editor open with what was typed; only a success leaves the screen.
void QZ_AddLocMarkViewController::saved(const QZ_ReplyEvent &reply, bool created)
{
    mNetHud.hide();
    if (reply.succeeded()) {
        QZ_Notifier::instance().showToast(QZ_Localizable::text(created ? "常用位置创建成功" : "常用位置更新成功"));
        naviBackBtnAction();
        return;
    }
    // With a message the command layer has shown it already.
    if (!reply.para().contains(QZ_SocketKeys::kMsg))
        QZ_Notifier::instance().showToast(QZ_Localizable::text(created ? "常用位置创建失败" : "常用位置更新失败"));
}

// After a drop the reply may not come, so the indicator is taken down here as well; the editor and
// its input stay.
void QZ_AddLocMarkViewController::handleSocketDisconnect(const QZ_LinkDropped &)
{
    mNetHud.hide();
}
