/*
 * Shows one device record as a form and turns the user's changes into requests. mHandleDic_ is the
 * shared state: device() parses it anew at each call, fillIn copies it into the controls, and a
 * good edit or a matching push replaces it. It must be set before viewDidLoad, which builds the
 * controls, locks some by the administrator flag and fills them. Sex, birthday and portrait
 * address live in members beside the widgets, and saveAction leads to one edit request that
 * gathers both. The edit and the unbinding go out through send, which passes the finished call to
 * a typed handler.
 */
#include "QZ_RX27EditViewController.h"

#include "QZLib.h"
#include "QZ_AppColors.h"
#include "QZ_Clock.h"
#include "QZ_CommonViewMethod.h"
#include "QZ_Localizable.h"
#include "QZ_NavigationController.h"
#include "QZ_Notifier.h"
#include "QZ_PhotoPicking.h"
#include "QZ_PickerPanel.h"
#include "QZ_PortraitUpload.h"
#include "QZ_RX27DeletedDeviceGuard.h"
#include "QZ_RX27GlobalData.h"
#include "QZ_RX27RelationViewController.h"
#include "QZ_RX27Device.h"
#include "QZ_RX27UiLog.h"
#include "QZ_Reachability.h"
#include "QZ_SecondFamily.h"
#include "QZ_SystemConfig.h"
#include "QZ_TextInputFilter.h"
#include "QZ_ViewStyle.h"
#include "QZ_AppEvent.h"
#include "QZ_WebImageLoader.h"
#include "QZ_WebImageView.h"

#include <QDebug>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>

namespace {
// Reads the record's birthday into the picker and writes the picked date back, so both directions
// depend on this one format.
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
constexpr int kRowHeight = 44;
constexpr int kCaptionWidth = 96;
constexpr int kSide = 16;
// Sets the height of the first panel, so it must match the captions built in initViewElments and
// the control list in resizeEvent.
constexpr int kFirstRows = 5;

// The id selector ties the fill and the border to the named panel; a bare declaration would also
// reach the labels and fields inside it.
QString panelStyle(const QString &name)
{
    return QStringLiteral("#%1 { background: white; border: 1px solid %2; }").arg(name, QZ_AppColors::kLine.name());
}
} // namespace

QZ_RX27EditViewController::QZ_RX27EditViewController(QWidget *parent) : QZ_BaseHttpViewController(parent)
{
    setObjectName(QStringLiteral("QZ_RX27EditViewController"));
}

QString QZ_RX27EditViewController::getGenderTitleStr(int row)
{
    // The sex travels as these texts, and shows translated.
    if (row == 0)
        return QStringLiteral("女");
    if (row == 1)
        return QStringLiteral("男");
    return QStringLiteral("保密");
}

void QZ_RX27EditViewController::viewDidLoad()
{
    QZ_BaseHttpViewController::viewDidLoad();
    initViewElments();
    QZ_RX27DeletedDeviceGuard::install(this, [this] { return device().imei; });
    QZ_AppEvent<QZ_SecondFamilyPush>::subscribe(this, [this](const QZ_SecondFamilyPush &push) { rx27ApnsAction(push); });
}

void QZ_RX27EditViewController::viewWillAppear()
{
    QZ_BaseHttpViewController::viewWillAppear();
    if (mBackScrollView_)
        mBackScrollView_->setGeometry(rect());
}

// The field is returned without a parent. initViewElments puts each one into its panel with
// setParent, and a new field needs the same step to appear in the form.
QLineEdit *QZ_RX27EditViewController::makeField(const char *name, int maxLen)
{
    auto *field = new QLineEdit;
    field->setObjectName(QString::fromLatin1(name));
    field->setFont(QZ_ViewStyle::systemFont(15));
    field->setFrame(false);
    field->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; color: %1; }")
        .arg(QZ_AppColors::kStrongText.name()));
    QZ_TextInputFilter::install(field, kFieldMaxLen);
    // Text an input method composes may pass the typing limit; it is cut after every edit.
    connect(field, &QLineEdit::textChanged, this, [field, maxLen] { QZ_CommonViewMethod::limitInputWithField(maxLen, field); });
    adoptTextField(field);
    return field;
}

QPushButton *QZ_RX27EditViewController::makeValueButton(const char *name)
{
    auto *button = new QPushButton;
    button->setObjectName(QString::fromLatin1(name));
    button->setFont(QZ_ViewStyle::systemFont(15));
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; text-align: left; padding-left: 2px;"
                                         " color: %1; }").arg(QZ_AppColors::kStrongText.name()));
    return button;
}

QLabel *QZ_RX27EditViewController::makeCaption(QWidget *panel, const QString &text)
{
    auto *label = new QLabel(text, panel);
    label->setFont(QZ_ViewStyle::systemFont(15));
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(QZ_AppColors::kBodyText.name()));
    return label;
}

// The lock stops mouse and focus but not setText, so fillIn can still write into a locked control.
// The grey rule is appended to the existing sheet: with equal selectors the later rule wins, and
// the rest of the style stays. The selector must name the control's own type, hence the cast.
void QZ_RX27EditViewController::lock(QWidget *control)
{
    control->setAttribute(Qt::WA_TransparentForMouseEvents);
    control->setFocusPolicy(Qt::NoFocus);
    const QString type = qobject_cast<QLineEdit *>(control) ? QStringLiteral("QLineEdit") : QStringLiteral("QPushButton");
    control->setStyleSheet(control->styleSheet() + QStringLiteral(" %1 { color: %2; }").arg(type, QZ_AppColors::kIdle.name()));
}

void QZ_RX27EditViewController::initViewElments()
{
    setTitle(QZ_Localizable::text("编辑"));
    // A QWidget subclass does not paint its style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#QZ_RX27EditViewController { background: %1; }")
        .arg(QZ_AppColors::kPageBeige.name()));
    mSaveBtn_ = createNaviRightBtnWithSelector(QZ_Localizable::text("保存"), [this] { saveAction(); });

    mBackScrollView_ = new QScrollArea(this);
    mBackScrollView_->setObjectName(QStringLiteral("mBackScrollView"));
    mBackScrollView_->setFrameShape(QFrame::NoFrame);
    mBackScrollView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mBackScrollView_->setStyleSheet(QStringLiteral("QScrollArea, #mContentView { background: transparent; }"));
    mContentView = new QWidget;
    mContentView->setObjectName(QStringLiteral("mContentView"));
    mBackScrollView_->setWidget(mContentView);

    mFirstBackView = new QWidget(mContentView);
    mFirstBackView->setObjectName(QStringLiteral("mFirstBackView"));
    mFirstBackView->setAttribute(Qt::WA_StyledBackground);
    mFirstBackView->setStyleSheet(panelStyle(mFirstBackView->objectName()));
    // The caption order is the row order: resizeEvent pairs caption i with control i of its own
    // list. A row added here must be added there at the same place, or captions and fields no
    // longer belong together.
    for (const QString &caption : {QZ_Localizable::text("设备昵称"), QStringLiteral("IMEI"), QZ_Localizable::text("设备号码"),
                                   QZ_Localizable::text("性别"), QZ_Localizable::text("生日")})
        mFirstCaptions << makeCaption(mFirstBackView, caption);
    mNickNameField_ = makeField("mNickNameField", kNickNameMaxLen);
    mImeiField_ = makeField("mImeiField", kFieldMaxLen);
    // The IMEI names the device: it is shown, not edited.
    mImeiField_->setReadOnly(true);
    mImeiField_->setFocusPolicy(Qt::NoFocus);
    mImeiField_->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; color: %1; }").arg(QZ_AppColors::kIdle.name()));
    mMobileField_ = makeField("mMobileField", kFieldMaxLen);
    mMobileField_->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    mGenderBtn_ = makeValueButton("mGenderBtn");
    connect(mGenderBtn_, &QPushButton::clicked, this, [this] { selectGenderAction(); });
    mBirthdayBtn_ = makeValueButton("mBirthdayBtn");
    connect(mBirthdayBtn_, &QPushButton::clicked, this, [this] { selectBirthdayAction(); });
    for (QWidget *control : std::initializer_list<QWidget *>{mNickNameField_, mImeiField_, mMobileField_, mGenderBtn_, mBirthdayBtn_})
        control->setParent(mFirstBackView);

    mSecondBackView = new QWidget(mContentView);
    mSecondBackView->setObjectName(QStringLiteral("mSecondBackView"));
    mSecondBackView->setAttribute(Qt::WA_StyledBackground);
    mSecondBackView->setStyleSheet(panelStyle(mSecondBackView->objectName()));
    for (const QString &caption : {QZ_Localizable::text("监护关系"), QZ_Localizable::text("监护人电话"), QZ_Localizable::text("头像")})
        mSecondCaptions << makeCaption(mSecondBackView, caption);
    mRelationField_ = makeField("mRelationField", kFieldMaxLen);
    mRelationMobile_ = makeField("mRelationMobile", kFieldMaxLen);
    mRelationMobile_->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    mRelationField_->setParent(mSecondBackView);
    mRelationMobile_->setParent(mSecondBackView);
    mPortraitBtn_ = new QPushButton(mSecondBackView);
    mPortraitBtn_->setObjectName(QStringLiteral("mPortraitBtn"));
    mPortraitBtn_->setFocusPolicy(Qt::NoFocus);
    mPortraitBtn_->setIconSize(QSize(kPortraitSide, kPortraitSide));
    // Stays until a portrait is loaded or taken, so a record without a portrait, or one whose
    // picture fails to load, shows this image.
    mPortraitBtn_->setIcon(QIcon(QZ_ViewStyle::image(QStringLiteral("qz_rx27_binddefault.png"))));
    mPortraitBtn_->setStyleSheet(QStringLiteral("QPushButton { border: none; border-radius: 4px; background: white; }"));
    connect(mPortraitBtn_, &QPushButton::clicked, this, [this] { selectPortraitAction(); });

    // darker(120) divides the colour's HSV value by 1.2, so the red of the unbind button, with
    // value 233, drops to about 194 while pressed.
    const auto wideButton = [this](const char *name, const QString &title, const QColor &color) {
        auto *button = new QPushButton(title, mContentView);
        button->setObjectName(QString::fromLatin1(name));
        button->setFont(QZ_ViewStyle::systemFont(16));
        button->setFocusPolicy(Qt::NoFocus);
        button->setStyleSheet(QStringLiteral("QPushButton { border: none; border-radius: 4px; color: white; background: %1; }"
                                             " QPushButton:pressed { background: %2; }")
                                  .arg(color.name(), color.darker(120).name()));
        return button;
    };
    mModifyPassBtn_ = wideButton("mModifyPassBtn", QZ_Localizable::text("重置监控密码"), QZ_AppColors::kHighlightBlue);
    connect(mModifyPassBtn_, &QPushButton::clicked, this, [this] { resetChatPassAction(); });
    mDeleteBtn_ = wideButton("mDeleteBtn", QZ_Localizable::text("解除绑定"), QColor(233, 71, 54));
    connect(mDeleteBtn_, &QPushButton::clicked, this, [this] { unbundAction(); });

    // The flag is read here once, while the form is built. The relation fields, the portrait and
    // the unbinding stay open to a guardian who is not the administrator.
    if (!device().isAdmin) {
        for (QWidget *control : std::initializer_list<QWidget *>{mNickNameField_, mMobileField_, mGenderBtn_, mBirthdayBtn_})
            lock(control);
        mModifyPassBtn_->hide();
    }
    fillIn();
}

// A sex or phone number the record lacks is skipped, so its control keeps what it held. Nickname,
// relation name, birthday and portrait address are overwritten even by an empty value.
void QZ_RX27EditViewController::fillIn()
{
    const QZ_RX27Device shown = device();
    // The IMEI stays the text the record holds.
    mImeiField_->setText(shown.imei);
    mNickNameField_->setText(shown.nickName);
    mRelationField_->setText(shown.relationshipName);
    if (!shown.mobile.isEmpty())
        mMobileField_->setText(shown.mobile);
    if (!shown.sex.isEmpty()) {
        mSex_ = shown.sex;
        mGenderBtn_->setText(QZ_Localizable::text(shown.sex));
    }
    // A record without a birthday shows none; none is sent unless one is picked.
    mBirthdayStr = shown.birthday;
    mBirthdayBtn_->setText(mBirthdayStr);
    if (!shown.relationshipMobile.isEmpty())
        mRelationMobile_->setText(shown.relationshipMobile);
    mPortraitUrlStr_ = shown.relationshipPicture;
    if (const QString url = shown.portraitUrl(); !url.isEmpty()) {
        // The picture may arrive when the button is already gone; the tracked pointer is then null
        // and the result is dropped. A null image leaves the present icon in place.
        QPointer<QPushButton> button(mPortraitBtn_);
        QZ_WebImageLoader::loadImage(url, mPortraitBtn_, [button](const QImage &image) {
            if (button && !image.isNull())
                button->setIcon(QIcon(QPixmap::fromImage(image)));
        });
    }
}

void QZ_RX27EditViewController::resizeEvent(QResizeEvent *event)
{
    QZ_BaseHttpViewController::resizeEvent(event);
    // A resize can come before viewDidLoad has built the form. The scroll area is tested on behalf
    // of all the controls used below, which are created in the same set-up.
    if (!mBackScrollView_)
        return;
    const int w = width();
    mBackScrollView_->setGeometry(rect());
    // For a width of 360 the fields start at 16 + 96 = 112 and are 360 - 112 - 16 = 232 wide.
    const int fieldLeft = kSide + kCaptionWidth;
    const int fieldWidth = w - fieldLeft - kSide;
    // The panel starts one pixel left of the page and is two pixels wider, so its side borders
    // fall outside the view and only the top and bottom lines show.
    mFirstBackView->setGeometry(-1, 12, w + 2, kFirstRows * kRowHeight);
    const QList<QWidget *> first{mNickNameField_, mImeiField_, mMobileField_, mGenderBtn_, mBirthdayBtn_};
    for (int i = 0; i < first.size(); ++i) {
        mFirstCaptions.at(i)->setGeometry(kSide, i * kRowHeight, kCaptionWidth, kRowHeight);
        first.at(i)->setGeometry(fieldLeft, i * kRowHeight + 2, fieldWidth, kRowHeight - 4);
    }
    const int portraitRow = kPortraitSide + 16;
    // QRect::bottom() is top + height - 1, so adding 13 leaves a gap of 12 pixels: the first panel
    // takes 12 to 231 and the second starts at 244.
    mSecondBackView->setGeometry(-1, mFirstBackView->geometry().bottom() + 13, w + 2, 2 * kRowHeight + portraitRow);
    mSecondCaptions.at(0)->setGeometry(kSide, 0, kCaptionWidth, kRowHeight);
    mRelationField_->setGeometry(fieldLeft, 2, fieldWidth, kRowHeight - 4);
    mSecondCaptions.at(1)->setGeometry(kSide, kRowHeight, kCaptionWidth, kRowHeight);
    mRelationMobile_->setGeometry(fieldLeft, kRowHeight + 2, fieldWidth, kRowHeight - 4);
    mSecondCaptions.at(2)->setGeometry(kSide, 2 * kRowHeight, kCaptionWidth, portraitRow);
    mPortraitBtn_->setGeometry(fieldLeft, 2 * kRowHeight + 8, kPortraitSide, kPortraitSide);
    int y = mSecondBackView->geometry().bottom() + 24;
    // isHidden tells whether the button itself was hidden; isVisible would also be false while the
    // page is not yet on show, and the button would get no place. The second panel is 164 high and
    // ends at 407, so y is 431. With the reset button there, the unbind button goes to 489 and the
    // content is 557 high; without it the unbind button moves up to 431 and the content is 499
    // high.
    if (!mModifyPassBtn_->isHidden()) {
        mModifyPassBtn_->setGeometry(kSide, y, w - 2 * kSide, kRowHeight);
        y += kRowHeight + 14;
    }
    mDeleteBtn_->setGeometry(kSide, y, w - 2 * kSide, kRowHeight);
    mContentView->resize(w, y + kRowHeight + 24);
}

// ---- sex and birthday ----------------------------------------------------------------------------

QZ_PickerPanel *QZ_RX27EditViewController::makePanel(int form, const char *name)
{
    // The parent is the screen and not the scrolled content, so the panel lies over the form and
    // does not scroll with it. The height() passed is that of the first opening, because the
    // callers keep the panel and reuse it.
    auto *panel = new QZ_PickerPanel(QZ_PickerPanel::Form(form), kPickerHeight, height(), this);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setBackdropColor(QZ_AppColors::kPickerShade);
    panel->setPickerColors(Qt::white, QZ_AppColors::kPickerLine);
    panel->setTopLine(QZ_AppColors::kPickerLine, 1);
    panel->setClosesOnBackdropTap(true);
    connect(panel, &QZ_PickerPanel::closeRequested, panel, &QZ_PickerPanel::slideDown);
    return panel;
}

void QZ_RX27EditViewController::selectGenderAction()
{
    setFocus(); // editing ends
    // Built at the first tap and kept. The wheel shows translated texts, while mSex_ takes the
    // untranslated one by row number, so the columns must follow the order of getGenderTitleStr:
    // row 1 stores "男" and shows its translation on the button.
    if (!mGenderPickerview_) {
        mGenderPickerview_ = makePanel(int(QZ_PickerPanel::Form::List), "mGenderPickerview");
        mGenderPickerview_->setColumns({{QZ_Localizable::text(getGenderTitleStr(0)), QZ_Localizable::text(getGenderTitleStr(1)),
                                         QZ_Localizable::text(getGenderTitleStr(2))}});
        connect(mGenderPickerview_, &QZ_PickerPanel::valueChanged, this, [this] {
            mSex_ = getGenderTitleStr(mGenderPickerview_->selectedRow());
            mGenderBtn_->setText(QZ_Localizable::text(mSex_));
        });
    }
    // An empty or unknown sex matches no title and leaves the wheel at row 0; "保密" gives row 2.
    int row = 0;
    const QString sex = device().sex;
    for (int i = 0; i < 3; ++i) {
        if (getGenderTitleStr(i) == sex)
            row = i;
    }
    mGenderPickerview_->selectRow(0, row);
    mGenderPickerview_->raise();
    mGenderPickerview_->slideUp();
}

void QZ_RX27EditViewController::selectBirthdayAction()
{
    setFocus();
    const QDate today = QZ_Clock::now().date();
    if (!mBirthdayPickerview_) {
        mBirthdayPickerview_ = makePanel(int(QZ_PickerPanel::Form::Date), "mBirthdayPickerview");
        // The range is set when the panel is first built, so it ends on the day of that first
        // opening and begins 100 years earlier.
        mBirthdayPickerview_->setDateRange(today.addYears(-kYearsBack), today);
        connect(mBirthdayPickerview_, &QZ_PickerPanel::valueChanged, this, [this] { datePickerValueChanged(); });
    }
    // An empty or unreadable birthday parses to an invalid date, and the wheel then starts at
    // today.
    const QDate birthday = QDate::fromString(device().birthday, kDateFormat);
    mBirthdayPickerview_->setDate(birthday.isValid() ? birthday : today);
    mBirthdayPickerview_->raise();
    mBirthdayPickerview_->slideUp();
}

void QZ_RX27EditViewController::datePickerValueChanged()
{
    // The member and the button's text change together: the save sends the member, the user sees
    // the button.
    mBirthdayStr = mBirthdayPickerview_->date().toString(kDateFormat);
    mBirthdayBtn_->setText(mBirthdayStr);
}

// ---- portrait ------------------------------------------------------------------------------------

bool QZ_RX27EditViewController::uploadRunning() const
{
    // mUpload is a QPointer and turns null when the job is destroyed, so an old upload counts as
    // not running without anyone clearing the pointer.
    return mUpload && mUpload->isRunning();
}

void QZ_RX27EditViewController::selectPortraitAction()
{
    if (uploadRunning())
        return;
    setFocus();
    // Two steps, each answered through a callback: the sheet gives the index of the chosen source,
    // and takePicture then delivers the image to portraitTaken.
    QZ_PhotoPicking::showSourceSheet(this, [this](int index) {
        QZ_PhotoPicking::takePicture(index, this, [this](const QImage &picture) { portraitTaken(picture); });
    });
}

void QZ_RX27EditViewController::portraitTaken(const QImage &picture)
{
    // The upload state is tested again because time passes between the tap and the picture. A null
    // picture changes neither the icon nor the stored address.
    if (picture.isNull() || uploadRunning())
        return;
    const QImage portrait = QZ_PortraitUpload::squarePortrait(picture, kPortraitSide, devicePixelRatioF());
    mPortraitBtn_->setIcon(QIcon(QPixmap::fromImage(portrait)));
    httpUploadSelectedImage(portrait);
}

void QZ_RX27EditViewController::httpUploadSelectedImage(const QImage &portrait)
{
    // Tested before a job is made, so without a network the button stays enabled and mUpload and
    // the stored address stay as they were.
    if (!QZ_Reachability::shared()->isReachable()) {
        QZ_Notifier::showPlainAlert(QZ_Localizable::text("网络连接不可用,请检查设置"));
        return;
    }
    auto *upload = new QZ_PortraitUpload(QZ_SystemConfig::shareSystemConfig()->getHttpUploadImagesUrl(), portrait,
                                         QZ_PortraitUpload::FileForm::Jpeg, this);
    connect(upload, &QZ_HttpJob::finished, this, &QZ_RX27EditViewController::uploadSelectedImageRequestFinished);
    // Recorded before the start, so that uploadRunning can find the job and a save tapped
    // meanwhile waits for it. The disabled button keeps a second upload from taking its place in
    // mUpload.
    mUpload = upload;
    mPortraitBtn_->setEnabled(false);
    startRequest(upload);
}

// The new address is stored before a waiting save is resumed, so that save already carries the new
// portrait. The cast relies on this slot being connected to portrait uploads alone.
void QZ_RX27EditViewController::uploadSelectedImageRequestFinished(QZ_HttpJob *job)
{
    endRequest(job);
    mPortraitBtn_->setEnabled(true);
    // A failed upload says nothing: the save then carries the portrait known before.
    if (job->status().good())
        mPortraitUrlStr_ = static_cast<QZ_PortraitUpload *>(job)->master();
    // The flag is cleared before saveAction runs, so one wait leads to one save. saveAction asks
    // uploadRunning again, so the job must count as ended by now, or the save would be put off
    // once more.
    if (std::exchange(mSaveAfterUpload, false))
        saveAction();
}

// ---- save, unbind, password -----------------------------------------------------------------------

void QZ_RX27EditViewController::saveAction()
{
    setFocus(); // editing ends and the fields are cleaned
    // Further taps during the upload set the same flag and add no second save. The checks below
    // and the reading of the fields come after the wait, so what is typed meanwhile is included.
    if (uploadRunning()) {
        mSaveAfterUpload = true;
        return;
    }
    // The first failed check ends the save, so with both names empty the user sees just the alert
    // for the relation name.
    if (mRelationField_->text().isEmpty()) {
        QZ_Notifier::showPlainAlert(QZ_Localizable::text("请输入关系名称"));
        return;
    }
    if (mNickNameField_->text().isEmpty()) {
        QZ_Notifier::showPlainAlert(QZ_Localizable::text("请输入设备昵称"));
        return;
    }
    httpCallEditRX27();
}

// Op ties the request to its handler: the info type, the call type and the handler's parameter all
// follow from it. info is not used to deduce Op, which lets a caller name the operation and pass a
// braced list. The connection has this screen as its context, so it ends with the screen and no
// handler runs on a destroyed one.
template <typename Op>
void QZ_RX27EditViewController::send(const typename Op::Info &info,
                                     void (QZ_RX27EditViewController::*finished)(const QZ_RX27Call<Op> &))
{
    auto *request = new QZ_RX27Call<Op>(info, QZ_RX27Request::Feedback::Screen, this);
    connect(request, &QZ_HttpJob::finished, this, [this, finished](QZ_HttpJob *job) {
        // The request is closed before the handler runs, because a handler may leave this page, as
        // the one for the unbinding does.
        endRequest(job);
        (this->*finished)(*QZ_RX27Call<Op>::of(job));
    });
    startRequest(request);
}

void QZ_RX27EditViewController::httpCallEditRX27()
{
    // Taken from the record and not from the field on screen, so the request names the device the
    // form was opened for.
    const QString imei = device().imei;
    if (imei.isEmpty()) {
        qCWarning(lcRx27Ui).noquote() << "device edit: a device without \"imei\"; nothing sent";
        return;
    }
    QZ_RX27EditInfo::Info info;
    // The logged-in user's id serves as the relationship id here, whereas the unbinding takes that
    // id from the record.
    info.relationshipId = QZLib::shareQZ()->getLoginUidStr();
    info.imei = imei;
    info.relationshipName = mRelationField_->text();
    info.nickName = mNickNameField_->text();
    info.sex = mSex_;
    info.birthday = mBirthdayStr;
    info.relationshipPicture = mPortraitUrlStr_;
    info.mobile = mMobileField_->text();
    info.relationshipMobile = mRelationMobile_->text();
    send<QZ_RX27EditInfo>(info, &QZ_RX27EditViewController::editRX27RequestFinished);
}

void QZ_RX27EditViewController::editRX27RequestFinished(const QZ_RX27Call<QZ_RX27EditInfo> &request)
{
    if (!request.status().good())
        return;
    const QString msg = request.message();
    QZ_Notifier::showPlainAlert(msg.isEmpty() ? QZ_Localizable::text("修改成功") : msg);
    // The values that were sent are laid over the record, not the present texts of the fields, so
    // typing done while the request ran does not slip into the stored copy.
    const QVariantMap edited = request.info().appliedTo(mHandleDic_);
    mHandleDic_ = edited;
    // The cast gives null when the opening screen is gone or is of another type, and the step is
    // then skipped; the family's list is updated in either case.
    if (auto *relations = qobject_cast<QZ_RX27RelationViewController *>(mLastVC_.data()))
        relations->setMHandleDevice(edited);
    QZ_RX27GlobalData::shareRX27Data()->updateRX27Info(edited);
}

void QZ_RX27EditViewController::unbundAction()
{
    setFocus();
    // The alert may be answered after this screen is gone, so the callback holds a tracked pointer
    // instead of this. Button numbers follow the title list: 0 cancels, 1 confirms.
    QPointer<QZ_RX27EditViewController> self(this);
    QZ_Notifier::instance().showAlert(QZ_Localizable::text("温馨提示"), QZ_Localizable::text("确定解绑该设备吗?"),
                                      {QZ_Localizable::text("取消"), QZ_Localizable::text("确定")}, [self](int button) {
                                          if (self && button == 1)
                                              self->httpCallDeleteRelation();
                                      });
}

void QZ_RX27EditViewController::httpCallDeleteRelation()
{
    const QZ_RX27Device own = device();
    // Both values are needed to name the relation; if either is absent, a log line is the sole
    // result and the user sees no alert from here.
    if (own.imei.isEmpty() || !own.relationshipId.isPresent()) {
        qCWarning(lcRx27Ui).noquote() << "device edit: a device without \"imei\" or \"relationshipId\"; nothing sent";
        return;
    }
    // The guardian removes their own relation.
    send<QZ_RX27DeleteRelation>({own.imei, own.relationshipId, own.relationshipId},
                                &QZ_RX27EditViewController::deleteBindRequestFinished);
}

void QZ_RX27EditViewController::deleteBindRequestFinished(const QZ_RX27Call<QZ_RX27DeleteRelation> &request)
{
    if (!request.status().good())
        return;
    const QString msg = request.message();
    QZ_Notifier::showPlainAlert(msg.isEmpty() ? QZ_Localizable::text("解绑成功") : msg);
    // The IMEI comes from the request, so the device removed from the list is the one that was
    // unbound, even if mHandleDic_ changed meanwhile.
    QZ_RX27GlobalData::shareRX27Data()->deleteOneRX27(request.info().imei);
    if (QZ_NavigationController *navigation = navigationController()) {
        const QList<QZ_BaseViewController *> stack = navigation->viewControllers();
        // Cutting the stack drops this screen, so it is the last step and nothing after it may use
        // the members. If this screen is itself the root, the stack is left alone.
        if (!stack.isEmpty() && stack.first() != this)
            navigation->setViewControllers({stack.first()});
    }
}

void QZ_RX27EditViewController::resetChatPassAction()
{
    setFocus();
    // Passes the stored record and not the form, so edits that are not yet saved play no part.
    QZ_RX27GlobalData::shareRX27Data()->wantToModifyChatPassword(mHandleDic_);
}

// A delete push is the guard's (installed with the screen).
void QZ_RX27EditViewController::rx27ApnsAction(const QZ_SecondFamilyPush &push)
{
    // An empty IMEI is refused first, since it would equal that of a record without one. device()
    // is read when the push arrives, so the comparison uses the present record.
    if (push.imei.isEmpty() || push.imei != device().imei)
        return;
    if (push.kind == QZ_SecondFamilyPush::Kind::Approval) {
        lock(mRelationField_);
        lock(mRelationMobile_);
        mSaveBtn_ = createNaviRightBtnWithSelector(QZ_Localizable::text("保存"), [this] { saveAction(); });
        mHandleDic_ = QZ_RX27Device::approved(mHandleDic_);
    } else if (push.kind == QZ_SecondFamilyPush::Kind::Auth && !device().isAdmin) {
        // The record is replaced before fillIn, which reads it through device(). A guardian who
        // already has the flag does not get here, so a repeated push does not refill the form.
        mHandleDic_ = QZ_RX27Device::withAdmin(mHandleDic_, true);
        // The set-up locks but never unlocks: what was locked stays so.
        fillIn();
    }
}
