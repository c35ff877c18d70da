/*
 * Builds a form of three text rows and a portrait button, checks its entries and sends them as one
 * bind request. Picking a portrait starts its own upload, and the path that upload brings back is
 * kept in mPortraitUrlStr_ for the next bind to send. Both kinds of job pass through startInSlot
 * and endSlot, which hold and release the two buttons, so a path that starts a job must end in a
 * finish handler that calls endSlot.
 */
#include "QZ_BindRX27ViewController.h"

#include "QZLib.h"
#include "QZ_AppColors.h"
#include "QZ_CommonMethod.h"
#include "QZ_CommonViewMethod.h"
#include "QZ_GlobalData.h"
#include "QZ_Localizable.h"
#include "QZ_NavigationController.h"
#include "QZ_Notifier.h"
#include "QZ_PhotoPicking.h"
#include "QZ_PortraitUpload.h"
#include "QZ_Reachability.h"
#include "QZ_RX27GlobalData.h"
#include "QZ_RX27DeviceOps.h"
#include "QZ_SystemConfig.h"
#include "QZ_TextInputFilter.h"
#include "QZ_ViewStyle.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

namespace {
const QString kFieldStyle = QStringLiteral("QLineEdit { background: white; border: 1px solid rgb(200, 196, 170);"
                                           " border-radius: 4px; padding: 0 6px; color: black; }");
} // namespace

QZ_BindRX27ViewController::QZ_BindRX27ViewController(QWidget *parent) : QZ_BaseHttpViewController(parent)
{
    setObjectName(QStringLiteral("QZ_BindRX27ViewController"));
}

// The filter gets kTypedMaxLen whatever maxLen is, while maxLen goes only to the trim that runs on
// each text change. For the relation name and the phone number the two limits are therefore 15 and
// 20.
QLineEdit *QZ_BindRX27ViewController::makeField(const char *name, const QString &placeholder, int maxLen)
{
    auto *field = new QLineEdit(this);
    field->setObjectName(QString::fromLatin1(name));
    field->setFont(QZ_ViewStyle::systemFont(15));
    field->setStyleSheet(kFieldStyle);
    field->setPlaceholderText(placeholder);
    QZ_TextInputFilter::install(field, kTypedMaxLen);
    // Text an input method composes may pass the typing limit; it is cut after every edit.
    connect(field, &QLineEdit::textChanged, this, [field, maxLen] { QZ_CommonViewMethod::limitInputWithField(maxLen, field); });
    adoptTextField(field);
    return field;
}

void QZ_BindRX27ViewController::viewDidLoad()
{
    QZ_BaseHttpViewController::viewDidLoad();
    setTitle(QZ_Localizable::text("绑定"));
    // The class name in the selector keeps the background off the child widgets, and
    // WA_StyledBackground is what makes a plain QWidget subclass paint it.
    setStyleSheet(QStringLiteral("QZ_BindRX27ViewController { background: %1; }")
        .arg(QZ_AppColors::kPageBeige.name()));
    setAttribute(Qt::WA_StyledBackground);
    mSubmitBtn_ = createNaviRightBtnWithSelector(QZ_Localizable::text("提交"), [this] { bindAction(); });

    // The order matters: resizeEvent pairs captions 0 to 2 with the three fields by index and puts
    // caption 3 beside the portrait.
    const QStringList captions{QZ_Localizable::text("设备IMEI"), QZ_Localizable::text("监护关系"),
                               QZ_Localizable::text("监护人电话"), QZ_Localizable::text("头像")};
    for (const QString &caption : captions) {
        auto *label = new QLabel(caption, this);
        label->setFont(QZ_ViewStyle::systemFont(15));
        label->setStyleSheet(QStringLiteral("color: rgb(80, 80, 80);"));
        mLabels << label;
    }
    mImeiField_ = makeField("mImeiField", QZ_Localizable::text("请输入15位IMEI号码"), kImeiLength);
    mImeiField_->setInputMethodHints(Qt::ImhDigitsOnly);
    mRelationField_ = makeField("mRelationField", QZ_Localizable::text("请输入监护关系名称"), kNameMaxLen);
    mRelationMobileField_ = makeField("mRelationMobileField", QZ_Localizable::text("请输入监护人电话号码"), kNameMaxLen);
    mRelationMobileField_->setInputMethodHints(Qt::ImhDialableCharactersOnly);

    mPortraitBtn_ = new QPushButton(this);
    mPortraitBtn_->setObjectName(QStringLiteral("mPortraitBtn"));
    mPortraitBtn_->setIconSize(QSize(kPortraitSide, kPortraitSide));
    mPortraitBtn_->setIcon(QIcon(QStringLiteral(":/images/qzmain_rx27head_n.svg")));
    mPortraitBtn_->setStyleSheet(QStringLiteral("QPushButton { border: none; border-radius: 4px; background: white; }"));
    connect(mPortraitBtn_, &QPushButton::clicked, this, [this] { selectPortraitAction(); });

    // The IMEI is copied into the field only here, so setMImeiStr has to be called before the view
    // loads. Since makeField has already connected the trim, a prefilled text passes through it as
    // typed text does.
    if (!mImeiStr_.isEmpty())
        mImeiField_->setText(mImeiStr_);
    const QString login = QZ_GlobalData::shareQZData()->mUserNameStr;
    if (!login.isEmpty() && QZ_CommonMethod::isPhoneNumInput(login))
        mRelationMobileField_->setText(login);
}

void QZ_BindRX27ViewController::resizeEvent(QResizeEvent *event)
{
    QZ_BaseHttpViewController::resizeEvent(event);
    // A resize can arrive before viewDidLoad has made the widgets; the null field tells that there
    // is nothing to place yet.
    if (!mImeiField_)
        return;
    const int labelWidth = 96;
    const int fieldLeft = 16 + labelWidth;
    const int fieldWidth = width() - fieldLeft - 16;
    const QList<QWidget *> rows{mImeiField_, mRelationField_, mRelationMobileField_};
    for (int i = 0; i < rows.size(); ++i) {
        // Rows are 56 apart and 40 high, so their tops are 20, 76 and 132.
        const int top = 20 + i * 56;
        mLabels.at(i)->setGeometry(16, top, labelWidth, 40);
        rows.at(i)->setGeometry(fieldLeft, top, fieldWidth, 40);
    }
    // The portrait starts at 188, where a fourth row would. Its caption starts 20 lower, at 208,
    // which centres the 40-high text on the 80-high picture.
    mLabels.at(3)->setGeometry(16, 20 + 3 * 56 + 20, labelWidth, 40);
    mPortraitBtn_->setGeometry(fieldLeft, 20 + 3 * 56, kPortraitSide, kPortraitSide);
}

// Checks run from the top row down and stop at the first that fails, so one alert shows at a time
// and nothing is sent until all three pass.
void QZ_BindRX27ViewController::bindAction()
{
    if (mHttpHandler() && mHttpHandler()->isRunning())
        return;
    // Takes the focus out of the field being edited before the texts are read.
    setFocus();
    // The cleaned name is written back, so the field shows what will be sent. Cleaning comes
    // before the empty check below, so a name that it leaves empty is refused.
    mRelationField_->setText(QZ_CommonMethod::deleteNonNormalInput(mRelationField_->text()));
    static const QRegularExpression imei(QStringLiteral("^\\d{%1}$").arg(kImeiLength));
    // The service binds any text as an IMEI; only a real one is sent.
    if (!imei.match(mImeiField_->text()).hasMatch()) {
        QZ_Notifier::showPlainAlert(QStringLiteral("请输入15位IMEI号码"));
        return;
    }
    if (mRelationField_->text().isEmpty()) {
        QZ_Notifier::showPlainAlert(QStringLiteral("请输入监护关系名称"));
        return;
    }
    // Only a blank number is refused; its format is not checked. The field keeps its outer spaces,
    // which is why the text is trimmed again when the request is filled.
    if (mRelationMobileField_->text().trimmed().isEmpty()) {
        QZ_Notifier::showPlainAlert(QStringLiteral("请输入监护人电话号码"));
        return;
    }
    httpCallBindRX27();
}

void QZ_BindRX27ViewController::httpCallBindRX27()
{
    QZ_RX27Bind::Info info;
    info.relationshipId = QZLib::shareQZ()->getLoginUidStr();
    info.imei = mImeiField_->text();
    info.relationshipName = mRelationField_->text();
    info.relationshipMobile = mRelationMobileField_->text().trimmed();
    // Empty when no upload has succeeded, as the portrait is optional.
    info.relationshipPicture = mPortraitUrlStr_;
    auto *request = new QZ_RX27Call<QZ_RX27Bind>(info, QZ_RX27Request::Feedback::Screen, this);
    connect(request, &QZ_HttpJob::finished, this, &QZ_BindRX27ViewController::bindRequestFinished);
    startInSlot(request);
}

void QZ_BindRX27ViewController::bindRequestFinished(QZ_HttpJob *job)
{
    // The slot is released before the result is looked at, so the buttons come back after a
    // failure too.
    endSlot(job);
    // Failures were told by the request itself; the entries stay for another try.
    if (!job->status().good())
        return;
    QZ_RX27GlobalData *family = QZ_RX27GlobalData::shareRX27Data();
    // The reply may lack the relation; then nothing is added by hand and the reload below is what
    // updates the list.
    if (const std::optional<QVariantMap> &relation = QZ_RX27Call<QZ_RX27Bind>::of(job)->result().relation)
        family->addOneNewRX27(*relation);
    family->loadRX27Array();
    closeAfterBind();
    QZ_Notifier::showPlainAlert(QZ_Localizable::text("添加成功"));
}

// Leaves in one of two ways. When the scan flag is set and the navigation controller is presented,
// the whole controller is dismissed; otherwise just this screen is popped. The flag is cleared in
// either scan case, so it does not carry over to a later bind.
void QZ_BindRX27ViewController::closeAfterBind()
{
    QZ_RX27GlobalData *family = QZ_RX27GlobalData::shareRX27Data();
    QZ_NavigationController *navigation = navigationController();
    if (!navigation)
        return;
    if (family->mIsScanAddRX27()) {
        family->setMIsScanAddRX27(false);
        // The scanner's flow goes with this screen.
        if (navigation->isPresented()) {
            navigation->dismissViewController();
            return;
        }
    }
    navigation->popViewController();
}

// First step of the portrait chain: the chosen source index goes to takeOnePicture, the picture to
// portraitTaken, and the squared image to the upload.
void QZ_BindRX27ViewController::selectPortraitAction()
{
    if (mHttpHandler() && mHttpHandler()->isRunning())
        return;
    setFocus();
    QZ_PhotoPicking::showSourceSheet(this, [this](int index) { takeOnePicture(index); });
}

void QZ_BindRX27ViewController::takeOnePicture(int index)
{
    QZ_PhotoPicking::takePicture(index, this, [this](const QImage &picture) { portraitTaken(picture); });
}

void QZ_BindRX27ViewController::portraitTaken(const QImage &picture)
{
    // The picture comes through a callback, some time after selectPortraitAction tested the slot,
    // so the slot is tested again. A null picture changes neither the icon nor the stored path.
    if (picture.isNull() || (mHttpHandler() && mHttpHandler()->isRunning()))
        return;
    const QImage portrait = QZ_PortraitUpload::squarePortrait(picture, kPortraitSide, devicePixelRatioF());
    mPortraitBtn_->setIcon(QIcon(QPixmap::fromImage(portrait)));
    httpUploadSelectedImage(portrait);
}

void QZ_BindRX27ViewController::httpUploadSelectedImage(const QImage &portrait)
{
    // Returns before startInSlot, so the buttons are not left disabled with no job to enable them
    // again.
    if (!QZ_Reachability::shared()->isReachable()) {
        QZ_Notifier::showPlainAlert(QZ_Localizable::text("网络连接不可用,请检查设置"));
        return;
    }
    auto *upload = new QZ_PortraitUpload(QZ_SystemConfig::shareSystemConfig()->getHttpUploadImagesUrl(), portrait,
                                         QZ_PortraitUpload::FileForm::Jpeg, this);
    connect(upload, &QZ_HttpJob::finished, this, &QZ_BindRX27ViewController::uploadSelectedImageRequestFinished);
    startInSlot(upload);
}

void QZ_BindRX27ViewController::uploadSelectedImageRequestFinished(QZ_HttpJob *job)
{
    endSlot(job);
    // A failed upload says nothing: the bind then carries the path known before.
    if (job->status().good())
        mPortraitUrlStr_ = static_cast<QZ_PortraitUpload *>(job)->master();
}

void QZ_BindRX27ViewController::startInSlot(QZ_HttpJob *job)
{
    // The buttons are disabled before the job starts; in the other order, a job that finished
    // during startRequest would leave them disabled after endSlot had run.
    mSubmitBtn_->setEnabled(false);
    mPortraitBtn_->setEnabled(false);
    startRequest(job);
}

void QZ_BindRX27ViewController::endSlot(QZ_HttpJob *job)
{
    mSubmitBtn_->setEnabled(true);
    mPortraitBtn_->setEnabled(true);
    endRequest(job);
}
