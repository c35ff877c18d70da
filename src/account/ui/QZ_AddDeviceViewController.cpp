/*
 * Builds and fills the form that adds a watch, shows its profile or edits it, using one set of
 * widgets for the three modes. The widgets are created once when the screen loads; a second pass
 * then sets texts, values, visibility and read-only state from the mode and the device record, and
 * it runs again when viewing turns into editing. Input travels the other way: the fields are
 * gathered into a form, checked outside the screen, and come back as a record or an alert. Alerts
 * carry a tag, so one handler can route the answers of several questions. A photo being uploaded
 * is shared state: it decides which head is shown and when a waiting save is reported.
 */
#include "QZ_AddDeviceViewController.h"

#include "QZ_AnalyticsService.h"
#include "QZ_AppColors.h"
#include "QZ_Clock.h"
#include "QZ_CodeButtonCountdown.h"
#include "QZ_CommonMethod.h"
#include "QZ_CommonViewMethod.h"
#include "QZ_CustomTitleAlertView.h"
#include "QZ_DeviceNotices.h"
#include "QZ_GlobalData.h"
#include "QZ_GuardianRelationSection.h"
#include "QZ_Localizable.h"
#include "QZ_NavigationController.h"
#include "QZ_NotificationCenter.h"
#include "QZ_Notifier.h"
#include "QZ_ScreenFactoryTable.h"
#include "QZ_SocketKeys.h"
#include "QZ_SystemConfig.h"
#include "QZ_TextInputFilter.h"
#include "QZ_Timing.h"
#include "QZ_ViewStyle.h"
#include "QZ_WatchLevelsView.h"
#include "QZ_WatchProfileRequests.h"
#include "QZ_WearerInputForm.h"

#include <QDateTime>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>
#include <utility>

namespace {
constexpr int kTitleWidth = 100;
constexpr int kRowHeight = 44;
// Shared by the height and the weight field, so a change here moves both limits.
constexpr int kMaxHeightLen = 3;
constexpr int kMaxPhoneLen = 20;
constexpr int kMaxCodeLen = 6;

// The Chinese literal is itself the lookup key, so rewording one in this code also changes which
// translation is looked up.
QString localized(const char *text)
{
    return QZ_Localizable::text(QString::fromUtf8(text));
}

// The minimum width is a starting point: alignValueColumn later gives the row titles one common
// fixed width, while the name's title beside the picture has its minimum lifted.
QLabel *titleLabel(QWidget *parent, const QString &objectName)
{
    auto *label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setMinimumWidth(kTitleWidth);
    return label;
}

// The name given here is more than a label for debugging: the style sheet in buildViews selects
// some of the fields by it, so renaming one drops its look.
QLineEdit *field(QWidget *parent, const QString &objectName)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(objectName);
    edit->setFrame(false);
    return edit;
}

// The object name ties the button to its style rules, and row() also reads it: a name ending in
// SelectBtn marks a button that may stretch like a value.
QPushButton *button(QWidget *parent, const QString &objectName, const QString &text = {})
{
    auto *push = new QPushButton(text, parent);
    push->setObjectName(objectName);
    return push;
}

// The round help sign after a number, as the other screens draw it.
QPushButton *helpButton(QWidget *parent, const QString &objectName)
{
    QPushButton *help = button(parent, objectName);
    help->setIcon(QZ_ViewStyle::image(QStringLiteral("qzmain_rx27_help_n.png")));
    help->setIconSize(QSize(22, 22));
    help->setFixedSize(32, 32);
    // The button shows an icon and no text, so a screen reader depends on this name.
    help->setAccessibleName(QZ_Localizable::text("使用说明"));
    help->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    return help;
}

// Puts the items side by side in a new line widget and adds that line and a thin separator to the
// column. The items are reparented to the line, so hiding the returned widget hides them together;
// the separator is a sibling of the line and is not hidden with it.
QWidget *row(QWidget *parent, QVBoxLayout *column, const QList<QWidget *> &items)
{
    auto *line = new QWidget(parent);
    line->setMinimumHeight(kRowHeight);
    auto *layout = new QHBoxLayout(line);
    layout->setContentsMargins(15, 0, 15, 0);
    bool filled = false;
    for (QWidget *item : items) {
        // The items were created on the content view; moving them under the line makes their
        // visibility and lifetime follow the row.
        item->setParent(line);
        // Values fill the row after their title; other buttons (help, a portrait) keep their size.
        const bool value = qobject_cast<QLineEdit *>(item)
                           || (item->objectName().endsWith(QLatin1String("SelectBtn"))
                               && item->maximumWidth() == QWIDGETSIZE_MAX);
        // Stretch 1 hands the spare width to the value. In the watch number row the title and the
        // 32-pixel help button get 0, so the field between them takes what is left.
        layout->addWidget(item, value ? 1 : 0);
        filled = filled || value;
    }
    // A row of fixed-size items keeps them at the title's side, as every other row.
    if (!filled)
        layout->addStretch();
    column->addWidget(line);
    auto *separator = new QFrame(parent);
    QZ_CommonViewMethod::formatLineView(separator);
    separator->setFixedHeight(1);
    column->addWidget(separator);
    return line;
}
} // namespace

// The object name matches the first selector of the style sheet in buildViews, which paints the
// screen's background. Mode and record are not taken here; they are set before loading, as
// viewDidLoad reads both.
QZ_AddDeviceViewController::QZ_AddDeviceViewController(QWidget *parent) : QZ_BaseEditViewController(parent)
{
    setObjectName(QStringLiteral("QZ_AddDeviceViewController"));
}

// The order matters. Replies are subscribed to before the relationship request at the end goes
// out, so its answer finds a listener. The widgets must exist before initViewElements, which uses
// them without null checks.
void QZ_AddDeviceViewController::viewDidLoad()
{
    QZ_BaseEditViewController::viewDidLoad();
    hearWatchReplies();
    QZ_AppEvent<QZ_DeviceChanged>::subscribe(this, [this](const QZ_DeviceChanged &change) {
        if (change.what == QZ_DeviceChanged::What::Portrait)
            headImageStored(change);
    });
    createNaviBackBtn();
    buildViews();
    initViewElements();
    // The relations the watch's other guardians took decide the preselected one.
    if (mShowType_ != Add)
        socketCall_GetBindedRelationship(mDeviceInfo_.value(QZ_SocketKeys::kImei).toString());
}

void QZ_AddDeviceViewController::viewWillAppear()
{
    QZ_BaseEditViewController::viewWillAppear();
    QZ_AnalyticsService::shared().beginLogPageView(mShowType_ == View ? QStringLiteral("O") : QStringLiteral("TU"));
}

void QZ_AddDeviceViewController::viewWillDisappear()
{
    QZ_BaseEditViewController::viewWillDisappear();
    QZ_AnalyticsService::shared().endLogPageView(mShowType_ == View ? QStringLiteral("O") : QStringLiteral("TU"));
}

// Creates the widgets and their connections for all modes at once and leaves captions and values
// to initViewElements. It runs once per screen: a second run would create a second set of widgets
// and repoint the members to it.
void QZ_AddDeviceViewController::buildViews()
{
    // %1 is the accent colour, %2 the line colour and %3 the body text colour. The separate
    // mDeleteBtn rule has the same specificity as the shared button rule above it, so its red
    // background wins by coming later; swapping them would turn the button to the accent colour.
    setStyleSheet(QStringLiteral("#QZ_AddDeviceViewController, #mContentView { background: white; }"
                                 "QPushButton#mGetVerifyBtn, QPushButton#mDeleteBtn, QPushButton#mGetQrcodeBtn {"
                                 " color: white; background: %1; border-radius: 4px; padding: 6px 10px; }"
                                 "QPushButton#mDeleteBtn { background: #e0463c; }"
                                 "QPushButton#mGetVerifyBtn:disabled { background: #b5b5b5; }"
                                 "QLineEdit#mNicknameField:!read-only { border: 1px solid %2; border-radius: 4px;"
                                 " padding: 4px 6px; background: white; }"
                                 "QPushButton#mOpenCamera { color: %1; background: white; border: 1px solid %1; border-radius: 12px;"
                                 " padding: 4px 12px; }"
                                 "QPushButton#mGenderSelectBtn, QPushButton#mBirthdaySelectBtn,"
                                 " QPushButton#mRelationSelectBtn { border: none; text-align: left; color: %3; padding-left: 2px; }")
                      .arg(QZ_ViewStyle::accentColor().name(), QZ_AppColors::kLine.name(), QZ_AppColors::kBodyText.name()));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    mScrollView = new QScrollArea(this);
    mScrollView->setObjectName(QStringLiteral("mScrollView"));
    mScrollView->setWidgetResizable(true);
    mScrollView->setFrameShape(QFrame::NoFrame);
    outer->addWidget(mScrollView);
    // Created without a parent because QScrollArea::setWidget takes ownership of it just below.
    mContentView = new QWidget;
    mContentView->setObjectName(QStringLiteral("mContentView"));
    mScrollView->setWidget(mContentView);
    auto *column = new QVBoxLayout(mContentView);
    column->setContentsMargins(0, 10, 0, 10);
    column->setSpacing(0);

    // Head: picture with its photo button, name, family QR code, battery and signal.
    mHeadImgview = new QLabel(mContentView);
    mHeadImgview->setObjectName(QStringLiteral("mHeadImgview"));
    mHeadImgview->setFixedSize(kHeadSide, kHeadSide);
    mOpenCamera = button(mContentView, QStringLiteral("mOpenCamera"), localized("拍照"));
    connect(mOpenCamera, &QPushButton::clicked, this, &QZ_AddDeviceViewController::openCameraAction);
    mNameTitleLabel = titleLabel(mContentView, QStringLiteral("mNameTitleLabel"));
    // Beside the picture the name's title keeps to its own width, so the field reads its
    // placeholder whole in either language.
    mNameTitleLabel->setMinimumWidth(0);
    mNicknameField = field(mContentView, QStringLiteral("mNicknameField"));
    mGetQrcodeBtn = button(mContentView, QStringLiteral("mGetQrcodeBtn"));
    connect(mGetQrcodeBtn, &QPushButton::clicked, this, &QZ_AddDeviceViewController::getQrcodeAction);
    mLevelsView = new QZ_WatchLevelsView(mContentView);

    auto *head = new QWidget(mContentView);
    auto *headLayout = new QHBoxLayout(head);
    headLayout->setContentsMargins(15, 10, 15, 10);
    auto *picture = new QVBoxLayout;
    picture->setSpacing(8);
    picture->addWidget(mHeadImgview, 0, Qt::AlignHCenter);
    picture->addWidget(mOpenCamera, 0, Qt::AlignHCenter);
    headLayout->addLayout(picture);
    auto *facts = new QVBoxLayout;
    auto *nameLine = new QHBoxLayout;
    nameLine->addWidget(mNameTitleLabel);
    nameLine->addWidget(mNicknameField, 1);
    facts->addLayout(nameLine);
    facts->addWidget(mLevelsView);
    facts->addWidget(mGetQrcodeBtn, 0, Qt::AlignRight);
    headLayout->addLayout(facts, 1);
    column->addWidget(head);

    // Person.
    mGenderTitleLabel = titleLabel(mContentView, QStringLiteral("mGenderTitleLabel"));
    mGenderSelectBtn = button(mContentView, QStringLiteral("mGenderSelectBtn"));
    connect(mGenderSelectBtn, &QPushButton::clicked, this, &QZ_AddDeviceViewController::selectGenderAction);
    row(mContentView, column, {mGenderTitleLabel, mGenderSelectBtn});
    mBirthdayTitleLabel = titleLabel(mContentView, QStringLiteral("mBirthdayTitleLabel"));
    mBirthdaySelectBtn = button(mContentView, QStringLiteral("mBirthdaySelectBtn"));
    connect(mBirthdaySelectBtn, &QPushButton::clicked, this, &QZ_AddDeviceViewController::selectBirthdayAction);
    row(mContentView, column, {mBirthdayTitleLabel, mBirthdaySelectBtn});
    mHeightTitleLabel = titleLabel(mContentView, QStringLiteral("mHeightTitleLabel"));
    mHeightField = field(mContentView, QStringLiteral("mHeightField"));
    row(mContentView, column, {mHeightTitleLabel, mHeightField});
    mWeightTitleLabel = titleLabel(mContentView, QStringLiteral("mWeightTitleLabel"));
    mWeightField = field(mContentView, QStringLiteral("mWeightField"));
    row(mContentView, column, {mWeightTitleLabel, mWeightField});

    // Watch: the code row (add mode), the watch's number, the guardian's number, the IMEI.
    mVerifyCodeField = field(mContentView, QStringLiteral("mVerifyCodeField"));
    QZ_CommonViewMethod::formatTextFieldWithBorderColor(mVerifyCodeField, QZ_AppColors::kLine);
    mGetVerifyBtn = button(mContentView, QStringLiteral("mGetVerifyBtn"));
    connect(mGetVerifyBtn, &QPushButton::clicked, this, &QZ_AddDeviceViewController::getBindCodeByImei);
    // The countdown works on the code button itself, which is why initBottomFunction asks it
    // before touching the button's caption.
    mVerifyCodeTimer = new QZ_CodeButtonCountdown(mGetVerifyBtn);
    mImeiTitleLabel = titleLabel(mContentView, QStringLiteral("mImeiTitleLabel"));
    mImeiField = field(mContentView, QStringLiteral("mImeiField"));
    row(mContentView, column, {mImeiTitleLabel, mImeiField});
    // The row is kept in a member so that initBottomFunction can hide the code field and its
    // button together outside Add mode.
    mCodeRow = row(mContentView, column, {mVerifyCodeField, mGetVerifyBtn});
    mWatchNumTitleLabel = titleLabel(mContentView, QStringLiteral("mWatchNumTitleLabel"));
    mWatchNumField = field(mContentView, QStringLiteral("mWatchNumField"));
    mWatchMobileBtn = helpButton(mContentView, QStringLiteral("mWatchMobileBtn"));
    connect(mWatchMobileBtn, &QPushButton::clicked, this, &QZ_AddDeviceViewController::showWatchMobileHelp);
    mWatchNumRow = row(mContentView, column, {mWatchNumTitleLabel, mWatchNumField, mWatchMobileBtn});
    mUserMobileTitleLabel = titleLabel(mContentView, QStringLiteral("mUserMobileTitleLabel"));
    // A tap on a number's title edits that number.
    mWatchNumTitleLabel->installEventFilter(this);
    // Labels have no click signal, so the taps arrive through this screen's eventFilter.
    mUserMobileTitleLabel->installEventFilter(this);
    mUserMobileField = field(mContentView, QStringLiteral("mUserMobileField"));
    mUserMobileBtn = helpButton(mContentView, QStringLiteral("mUserMobileBtn"));
    connect(mUserMobileBtn, &QPushButton::clicked, this, &QZ_AddDeviceViewController::showPhoneMobileHelp);
    row(mContentView, column, {mUserMobileTitleLabel, mUserMobileField, mUserMobileBtn});

    // Guardian: a relation chosen while adding is kept for the IMEI being typed.
    mGuardianSection = new QZ_GuardianRelationSection(this, mContentView, mDeviceInfo_, [this] {
        // Evaluated when the section asks, not when it is built, so it follows both the typing in
        // the IMEI field and a later change of mode.
        return mShowType_ == Add ? mImeiField->text() : mDeviceInfo_.value(QZ_SocketKeys::kImei).toString();
    });
    row(mContentView, column, {mGuardianSection->relationTitle(), mGuardianSection->relationButton()});
    row(mContentView, column, {mGuardianSection->portraitTitle(), mGuardianSection->portraitButton()});

    mDeleteBtn = button(mContentView, QStringLiteral("mDeleteBtn"));
    connect(mDeleteBtn, &QPushButton::clicked, this, &QZ_AddDeviceViewController::deleteAction);
    column->addSpacing(20);
    auto *bottom = new QHBoxLayout;
    bottom->setContentsMargins(15, 0, 15, 0);
    bottom->addWidget(mDeleteBtn);
    column->addLayout(bottom);
    // The scroll area stretches the content to its own height; this takes up the surplus at the
    // bottom, so the rows stay packed at the top.
    column->addStretch();

    // Each entry pairs a field with its longest input and its allowed characters; the watch
    // number, for example, takes up to 20 phone number characters. The IMEI length comes from
    // QZ_WearerInputForm instead of a local constant, so the field and the form code share one
    // value.
    const QList<QPair<QLineEdit *, std::pair<int, QZ_TextInputFilter::Characters>>> limits{
        {mHeightField, {kMaxHeightLen, QZ_TextInputFilter::Characters::Decimal}},
        {mWeightField, {kMaxHeightLen, QZ_TextInputFilter::Characters::Decimal}},
        {mWatchNumField, {kMaxPhoneLen, QZ_TextInputFilter::Characters::PhoneNumber}},
        {mUserMobileField, {kMaxPhoneLen, QZ_TextInputFilter::Characters::PhoneNumber}},
        {mImeiField, {QZ_WearerInputForm::kImeiLength, QZ_TextInputFilter::Characters::DigitsOnly}},
        {mVerifyCodeField, {kMaxCodeLen, QZ_TextInputFilter::Characters::DigitsOnly}}};
    for (const auto &[edit, limit] : limits) {
        QZ_TextInputFilter::install(edit, limit.first, limit.second);
        adoptTextField(edit);
    }
    // Read once and captured by value in the handler below, so typing is held to the limit in
    // force when the form was built. getInputDic reads the limit afresh.
    const int nameLimit = QZ_SystemConfig::shareSystemConfig()->getWatchNameMaxLen();
    QZ_TextInputFilter::install(mNicknameField, nameLimit);
    adoptTextField(mNicknameField);
    connect(mNicknameField, &QLineEdit::textChanged, this,
            [this, nameLimit] { QZ_CommonViewMethod::limitInputWithField(nameLimit, mNicknameField); });
}

// Brings the existing widgets in line with the current mode, both at load and after the switch
// from View to Edit. Since the values are read again from the record, calling it in the middle of
// an edit would replace typed values that the record also holds.
void QZ_AddDeviceViewController::initViewElements()
{
    switch (mShowType_) {
    case Add:
        setTitle(localized("添加手表"));
        mRightNaviBtn = createNaviRightBtnWithSelector(localized("添加"), [this] { manualAddAction(); });
        break;
    case View:
        setTitle(localized("查看资料"));
        mRightNaviBtn = createNaviRightImageBtnWithSelectedImageWithSelector(QStringLiteral("qz_edit.png"), QString(),
                                                                           [this] { naviRightEditAction(); });
        break;
    // Edit arrives here, and so does a mode value outside the enum, which would be treated as an
    // edit.
    default:
        setTitle(localized("编辑资料"));
        mRightNaviBtn = createNaviRightBtnWithSelector(localized("保存"), [this] { naviRightSaveAction(); });
        break;
    }
    initHeadPartViewContent();
    initPersonInfoPartContent();
    initWatchInfoPartContent();
    mGuardianSection->show(mShowType_);
    initBottomFunction();
    // Must come last: the widths are measured from the captions set by the calls above.
    alignValueColumn();
}

// Measures each title's size hint, takes the largest but at least 100, and fixes all of them to
// it. With hints of 80, 95 and 130 every title becomes 130 wide; with nothing above 100 they all
// become 100. The name's title is left out because it stands beside the picture, not in this
// column. The hint comes from the text, so it can be measured before the layout has run.
void QZ_AddDeviceViewController::alignValueColumn()
{
    // Every row's value starts where the widest title ends, in either language.
    const QList<QLabel *> titles{mGenderTitleLabel,     mBirthdayTitleLabel,
                                 mHeightTitleLabel,     mWeightTitleLabel,
                                 mImeiTitleLabel,       mWatchNumTitleLabel,
                                 mUserMobileTitleLabel, mGuardianSection->relationTitle(),
                                 mGuardianSection->portraitTitle()};
    int widest = kTitleWidth;
    for (QLabel *title : titles)
        widest = qMax(widest, title->sizeHint().width());
    for (QLabel *title : titles)
        title->setFixedWidth(widest);
}

// Keeps the picture as given in mHeadImage and puts a rounded copy on the label, so the rounding
// does not reach the image that headImage() returns. The device pixel ratio is passed on for the
// copy made for the screen.
void QZ_AddDeviceViewController::setHeadImage(const QImage &image)
{
    mHeadImage = image;
    mHeadImgview->setPixmap(QZ_ViewStyle::roundedPicture(image, QSize(kHeadSide, kHeadSide), kHeadCornerRadius,
                                                         mHeadImgview->devicePixelRatioF()));
}

void QZ_AddDeviceViewController::initHeadPartViewContent()
{
    // Also resets mOriginalImg, so each run of this setup starts from the head shown now.
    showCurrentHead();

    const bool viewing = mShowType_ == View;
    mOpenCamera->setVisible(!viewing);
    mNicknameField->setReadOnly(viewing);
    // The style sheet frames the name while it can be typed in: polished again, it reads the change.
    mNicknameField->style()->unpolish(mNicknameField);
    mNicknameField->style()->polish(mNicknameField);
    mNicknameField->updateGeometry();
    mGetQrcodeBtn->setVisible(viewing);
    mGetQrcodeBtn->setText(localized("生成二维码"));
    mNameTitleLabel->setText(localized("名称"));
    mNicknameField->setPlaceholderText(localized("请输入名称"));
    if (mShowType_ != Add && !mDeviceInfo_.value(QStringLiteral("wearName")).toString().isEmpty())
        mNicknameField->setText(mDeviceInfo_.value(QStringLiteral("wearName")).toString());
    mLevelsView->showLevelsOf(mDeviceInfo_, mShowType_ == Add);
}

void QZ_AddDeviceViewController::editPhoneNumAction(int tag)
{
    (tag == kWatchNumTag ? mWatchNumField : mUserMobileField)->setFocus(Qt::MouseFocusReason);
}

// Turns a mouse release on one of the two number titles into focus for its field and consumes the
// event. Everything else goes to the base class, whose own filtering would stop working if this
// returned false directly.
bool QZ_AddDeviceViewController::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease && (watched == mWatchNumTitleLabel || watched == mUserMobileTitleLabel)) {
        editPhoneNumAction(watched == mWatchNumTitleLabel ? kWatchNumTag : kUserMobileTag);
        return true;
    }
    return QZ_BaseEditViewController::eventFilter(watched, event);
}

// Picks the head in order: the photo being uploaded, the stored head of a record that has a wearer
// id, the default for the watch's IMEI when nothing is stored, and the girl picture when adding or
// without a wearer id. It overwrites mHeadImage, so a photo taken but not yet saved is lost unless
// the caller checks first, as headUploadEnded does.
void QZ_AddDeviceViewController::showCurrentHead()
{
    QZ_GlobalData *data = QZ_GlobalData::shareQZData();
    const QString imei = mDeviceInfo_.value(QZ_SocketKeys::kImei).toString();
    QImage head = QZ_ViewStyle::image(QStringLiteral("qz_defaultHead_girl_border.png")).toImage();
    if (!mUploadingHead.isNull()) {
        // The photo sent shows until the server has it stored (or refused it).
        head = mUploadingHead;
    } else if (mShowType_ != Add && mDeviceInfo_.contains(QZ_SocketKeys::kWearID)) {
        const QImage stored = data->getOneDeviceHeadImg(mDeviceInfo_.value(QZ_SocketKeys::kWearID));
        head = stored.isNull() ? QZ_ViewStyle::image(data->getDefaultBorderHeadImg(imei)).toImage() : stored;
    }
    setHeadImage(head);
    // The head just shown becomes the new starting point for telling whether a photo was taken.
    mOriginalImg = head;
}

// Ends the pending upload when a portrait notice concerns it. Without a pending upload the notice
// is ignored, and so is one naming another wearer. With wearer 12 on screen, a notice for 15 is
// dropped, one for 12 counts as stored, and one with an empty id counts as a refusal.
void QZ_AddDeviceViewController::headImageStored(const QZ_DeviceChanged &notice)
{
    const QString &wearId = notice.wearerId;
    if (mUploadingHead.isNull() || (!wearId.isEmpty() && wearId != mDeviceInfo_.value(QZ_SocketKeys::kWearID).toString()))
        return;
    // A refusal names no wearer.
    headUploadEnded(!wearId.isEmpty(), QZ_Localizable::text("请求失败"));
}

// With the link gone the upload's answer is no longer awaited, so the request is abandoned and the
// upload ended as a failure. Without this the unsent photo would stay on show and a save waiting
// for it would go unreported.
void QZ_AddDeviceViewController::handleSocketDisconnect(const QZ_LinkDropped &)
{
    if (mUploadingHead.isNull())
        return;
    mRequests->abandonHeadUpload(mDeviceInfo_.value(QZ_SocketKeys::kWearID));
    headUploadEnded(false, QZ_Localizable::text("网络请求失败,请重试"));
}

void QZ_AddDeviceViewController::headUploadEnded(bool stored, const QString &failure)
{
    // Cleared before showCurrentHead below, which would otherwise pick this same photo again.
    mUploadingHead = QImage();
    // Reads and clears the flag in one step, so a later upload cannot report this save a second
    // time.
    const bool saveReported = std::exchange(mSaveAwaitsHead, false);
    // A photo taken in an edit and not yet saved stays; else the stored head shows, the one from
    // before when this one was not stored.
    if (mShowType_ == View || !headImageChanged())
        showCurrentHead();
    // A failed photo is reported even when the profile itself was saved, and then the failure text
    // replaces the success text. A stored photo with no save waiting shows no message.
    if (!stored)
        QZ_Notifier::instance().showToast(failure);
    else if (saveReported)
        QZ_Notifier::instance().showToast(QZ_Localizable::text("保存成功"));
}

// 0 is girl and 1 is boy; any other number reads as undisclosed, so an unexpected value from the
// record still gets a caption.
QString QZ_AddDeviceViewController::getGenderTitleStr(int gender)
{
    return gender == 0 ? localized("女孩") : gender == 1 ? localized("男孩") : localized("保密");
}

// Cuts the date out of a string that starts with yyyyMMdd and ignores what follows: 20150309120000
// becomes 2015-03-09. Fewer than 8 characters leave the button blank instead of showing a broken
// date.
void QZ_AddDeviceViewController::showBirthdayTitle()
{
    mBirthdaySelectBtn->setText(mBirthdayStr.size() > 7 ? QStringLiteral("%1-%2-%3").arg(mBirthdayStr.left(4),
                                                                                           mBirthdayStr.mid(4, 2),
                                                                                           mBirthdayStr.mid(6, 2))
                                                         : QString());
}

// Sets the defaults first, girl and today, then lets the record replace them outside Add mode. The
// defaults also cover an empty record and a missing birthday.
void QZ_AddDeviceViewController::initPersonInfoPartContent()
{
    mGenderTitleLabel->setText(localized("性别"));
    mBirthdayTitleLabel->setText(localized("生日"));
    mHeightTitleLabel->setText(QStringLiteral("%1(cm)").arg(localized("身高")));
    mWeightTitleLabel->setText(QStringLiteral("%1(kg)").arg(localized("体重")));
    const bool editable = mShowType_ != View;
    for (QWidget *item : QList<QWidget *>{mGenderSelectBtn, mBirthdaySelectBtn})
        item->setEnabled(editable);
    mHeightField->setReadOnly(!editable);
    mWeightField->setReadOnly(!editable);

    const QString now = QZ_Clock::now().toString(QStringLiteral("yyyyMMddHHmmss"));
    mGenderType = 0;
    mBirthdayStr = now;
    if (mShowType_ != Add && !mDeviceInfo_.isEmpty()) {
        mGenderType = mDeviceInfo_.value(QStringLiteral("gender")).toInt();
        const QString birthday = mDeviceInfo_.value(QStringLiteral("birthDay")).toString();
        mBirthdayStr = birthday.isEmpty() ? now : birthday;
        // A missing height or weight converts to zero and shows as 0.0. asprintf writes a decimal
        // point whatever the system language is.
        mHeightField->setText(QString::asprintf("%.1f", mDeviceInfo_.value(QStringLiteral("height")).toDouble()));
        mWeightField->setText(QString::asprintf("%.1f", mDeviceInfo_.value(QStringLiteral("weight")).toDouble()));
    }
    showBirthdayTitle();
    mGenderSelectBtn->setText(getGenderTitleStr(mGenderType));
}

void QZ_AddDeviceViewController::initWatchInfoPartContent()
{
    mWatchNumTitleLabel->setText(localized("手表电话号码"));
    mUserMobileTitleLabel->setText(localized("本机电话号码"));
    mImeiTitleLabel->setText(QStringLiteral("IMEI"));
    mWatchNumField->setPlaceholderText(localized("请输入手表电话号码"));
    mUserMobileField->setPlaceholderText(localized("请输入本机电话号码"));
    mImeiField->setPlaceholderText(localized("请输入手表的15位IMEI号码"));
    if (mShowType_ != Add && !mDeviceInfo_.isEmpty()) {
        mWatchNumField->setText(mDeviceInfo_.value(QStringLiteral("mobile")).toString());
        mUserMobileField->setText(mDeviceInfo_.value(QStringLiteral("userMobile")).toString());
        mImeiField->setText(mDeviceInfo_.value(QZ_SocketKeys::kImei).toString());
    }
    // The IMEI can be typed while adding and is locked afterwards, since requests for a bound
    // watch identify it by the IMEI in the record.
    mImeiField->setReadOnly(mShowType_ != Add);
    mWatchNumField->setReadOnly(mShowType_ == View);
    mUserMobileField->setReadOnly(mShowType_ == View);
    const QString loginName = QZ_GlobalData::shareQZData()->mUserNameStr;
    // Offers the login name as the guardian's number when it passes as a phone number. The empty
    // check keeps a number that is already in the field.
    if (mShowType_ == Add && mUserMobileField->text().isEmpty() && QZ_CommonMethod::isValidatePhoneNum(loginName))
        mUserMobileField->setText(loginName);
}

void QZ_AddDeviceViewController::initBottomFunction()
{
    mVerifyCodeField->setPlaceholderText(localized("验证码"));
    // While the countdown runs the caption is left alone, so a refresh of the form does not
    // overwrite it.
    if (!mVerifyCodeTimer->isCounting())
        mGetVerifyBtn->setText(localized("点击获取验证码"));
    mDeleteBtn->setText(localized("删除"));
    mCodeRow->setVisible(mShowType_ == Add);
    mDeleteBtn->setVisible(mShowType_ == View);
}

// Copies the widgets, the picked gender and birthday and the guardian section's choices into one
// form, then hands it over for checking with the current record and the device list. A failed
// check shows its alert and returns nothing, so callers must test the result before sending
// anything.
std::optional<QVariantMap> QZ_AddDeviceViewController::getInputDic()
{
    setFocus(); // editing ends
    QZ_WearerForm form;
    form.mode = mShowType_;
    form.name = mNicknameField->text();
    form.gender = mGenderType;
    form.birthday = mBirthdayStr;
    form.height = mHeightField->text();
    form.weight = mWeightField->text();
    form.mobile = mWatchNumField->text();
    form.userMobile = mUserMobileField->text();
    form.imei = mImeiField->text();
    mGuardianSection->fillForm(form);
    mNicknameField->setText(form.name.left(QZ_SystemConfig::shareSystemConfig()->getWatchNameMaxLen()));
    const QZ_WearerInputForm::Result result =
        QZ_WearerInputForm::getInputDic(form, mDeviceInfo_, QZ_GlobalData::shareQZData()->getTotalDeviceArray());
    if (!result.ok()) {
        QZ_Notifier::showPlainAlert(QZ_Localizable::text(result.problem));
        return std::nullopt;
    }
    // The section receives the checked relation and portrait ids after success; a failed check
    // returns earlier and leaves its choices untouched.
    mGuardianSection->takeChecked(result.relationShipId, result.relationPicId);
    return result.record;
}

// Stores the tag on the alert and reads it back when a button is pressed, so answerAlert knows
// which question was answered. A new kind of alert needs its own tag and a branch there.
void QZ_AddDeviceViewController::showTaggedAlert(const QString &title, const QString &message, const QString &cancel,
                                                 const QStringList &others, int tag)
{
    auto *alert = new QZ_CustomTitleAlertView(title, message, cancel, others);
    alert->setTag(tag);
    connect(alert, &QZ_CustomTitleAlertView::QZ_CustomTitleAlertView_SelectButton, this,
            [this](int index, QZ_CustomTitleAlertView *view) { answerAlert(view->tag(), index); });
    alert->show();
}

// Viewing has nothing to lose and leaves at once. Adding and editing ask first whether to save,
// even if nothing was changed, and the answer arrives in answerAlert.
void QZ_AddDeviceViewController::naviBackBtnAction()
{
    setFocus();
    if (mShowType_ == View) {
        QZ_BaseEditViewController::naviBackBtnAction();
        return;
    }
    showTaggedAlert(QString(), localized("是否保存修改?"), localized("取消"), {localized("确定")}, kBackTag);
}

// Button meanings differ by tag. For the back question, 1 saves or adds and any other index leaves
// without saving after 250 ms. Unbinding needs index 1. For the watch code, index 0 is the one
// that acts.
void QZ_AddDeviceViewController::answerAlert(int tag, int buttonIndex)
{
    if (tag == kBackTag) {
        if (buttonIndex == 1)
            mShowType_ == Edit ? naviRightSaveAction() : manualAddAction();
        else
            QZ_Timing::singleShot(kBackDelayMsecs, this, [this] { QZ_BaseEditViewController::naviBackBtnAction(); });
    } else if (tag == kDeleteTag && buttonIndex == 1) {
        mRequests->unbind(mDeviceInfo_);
    } else if (tag == kWatchCodeTag && buttonIndex == 0) {
        socketCall_SendWatchCode();
        // The IMEI comes from the field because a watch being added has no record to read it from
        // yet.
        socketCall_GetBindedRelationship(mImeiField->text());
    }
}

// Switches the same screen from viewing to editing without rebuilding it: the mode must change
// first, since initViewElements derives titles, locks and visible rows from it.
void QZ_AddDeviceViewController::naviRightEditAction()
{
    mShowType_ = Edit;
    initViewElements();
}

void QZ_AddDeviceViewController::getQrcodeAction()
{
    // The screen is created through the factory by its name, so this string must match the name
    // registered there; the compiler does not check it.
    pushScreen(QZ_ScreenFactoryTable::shared().createNamedScreen(QStringLiteral("QZ_DeviceQRCodeViewController"),
                                                                 mDeviceInfo_));
}

void QZ_AddDeviceViewController::showWatchMobileHelp()
{
    QZ_Notifier::showPlainAlert(localized("请正确输入手表的电话号码,将用于APP内拨打手表电话!"));
}

void QZ_AddDeviceViewController::showPhoneMobileHelp()
{
    QZ_Notifier::showPlainAlert(
        localized("此号码为回拨监听时手表拨打的号码,同时请将此号码加入到亲情号码中,只有正确输入才能回拨监听成功!"));
}
