/*
 * Runs the insurance application from an empty form to the server's answer. viewDidLoad builds the
 * form, and the entries stay in its widgets, except the relation, which lives in mIssuranceDic_,
 * and the signature, which passes through a file named by the selected imei. Submitting gathers
 * the entries, checks them, asks for confirmation and then sends the record with the file's bytes.
 * A busy display covers the wait and is ended by the reply, a dropped link or the destructor. A
 * successful reply leaves the screen.
 */
#include "QZ_AddIssuranceViewController.h"

#include "QZ_AppColors.h"
#include "QZ_IssuranceWebViewController.h"

#include "QZ_AddressPickerView.h"
#include "QZ_AnalyticsService.h"
#include "QZ_CommonViewMethod.h"
#include "QZ_GlobalData.h"
#include "QZ_IssuranceFieldStyle.h"
#include "QZ_IssuranceSignFile.h"
#include "QZ_IssuranceWebViewController.h"
#include "QZ_KeyWindow.h"
#include "QZ_Localizable.h"
#include "QZ_NavigationController.h"
#include "QZ_Notifier.h"
#include "QZ_SigntureViewController.h"
#include "QZ_SocketEngine.h"
#include "QZ_SocketInSurancePolicy.h"
#include "QZ_SocketKeys.h"
#include "QZ_TextInputFilter.h"
#include "QZ_ViewStyle.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using Application = QZ_IssuranceApplication;

namespace {
// The style is a default argument of caption, so it has to be defined before that function.
const QString kCaptionStyle = QStringLiteral("color: %1; font-size: 14px;").arg(QZ_AppColors::kCaptionText.name());
const QString kNoteStyle = QStringLiteral("color: %1; font-size: 12px;").arg(QZ_AppColors::kNoteText.name());

// A row's caption keeps its natural width: wrapped, a Chinese caption breaks after any character.
QLabel *caption(const char *text, QWidget *parent, const QString &style = kCaptionStyle)
{
    auto *label = new QLabel(QZ_Localizable::text(text), parent);
    label->setStyleSheet(style);
    label->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    return label;
}

// A note under an input wraps within the input's column.
QLabel *note(const char *text, QWidget *parent)
{
    auto *label = new QLabel(QZ_Localizable::text(text), parent);
    label->setStyleSheet(kNoteStyle);
    label->setWordWrap(true);
    return label;
}

// Looks like a link but stays a button, so it gives an ordinary clicked signal to connect to.
QPushButton *linkButton(const char *text, QWidget *parent)
{
    auto *button = new QPushButton(QZ_Localizable::text(text), parent);
    button->setFlat(true);
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; color: %1; text-decoration: underline; }")
        .arg(QZ_AppColors::kActionBlue.name()));
    return button;
}
} // namespace

// Keeps its own copy of the programme map, because the form later writes the chosen relation into
// it.
QZ_AddIssuranceViewController::QZ_AddIssuranceViewController(const QVariantMap &issuranceDic, QWidget *parent)
    : QZ_BaseEditViewController(parent), mIssuranceDic_(issuranceDic)
{
}

// The busy display belongs to the shared notifier, not to this widget. Without this call it would
// stay on screen after the form has gone, until its timeout.
QZ_AddIssuranceViewController::~QZ_AddIssuranceViewController()
{
    hideNetHud();
}

// Read afresh at each use and not stored. The signature file and the record both take their imei
// from here, which ties the signature to the watch applied for.
QString QZ_AddIssuranceViewController::selectedImei() const
{
    return QZ_GlobalData::shareQZData()->mCurDeviceInfo().value(QZ_SocketKeys::kImei).toString();
}

void QZ_AddIssuranceViewController::viewDidLoad()
{
    QZ_BaseEditViewController::viewDidLoad();
    // The reply is heard from the start, before anything can be sent, so an answer cannot come
    // before its handler.
    hearReply(QZ_SocketInSurancePolicy::kCreatePolicyWord, [this](const QZ_ReplyEvent &reply) { policyAnswered(reply); });
    setTitle(QZ_Localizable::text("加入宝贝保障计划"));
    createNaviBackBtn();
    // A plain QWidget subclass paints a style sheet background only with this attribute set.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QZ_AddIssuranceViewController { background: white; }"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("backScrollView"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The form follows the width of the page; with the horizontal bar off, a wider form would have
    // parts out of reach.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Moved by the finger like every page of the application, without a desktop bar at its edge.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(buildForm());
    column->addWidget(scroll);

    // Must follow buildForm, since it sets icons on the two relation buttons. It also writes "0"
    // into the map, so a relation is present even if the guardian never taps.
    didChangeValueForChooseBtn(kFatherTag);
    // Every opening starts without a signature.
    QZ_IssuranceSignFile::deleteOneDeviceSignImgWithaImei(selectedImei());
}

// Lays the form out in a two-column grid, captions left and inputs right, then connects the
// buttons and installs the input limits. The row counter moves on with every line added, so
// inserting a line needs no renumbering. The result has no parent yet; the scroll area takes it
// over.
QWidget *QZ_AddIssuranceViewController::buildForm()
{
    auto *form = new QWidget;
    auto *grid = new QGridLayout(form);
    grid->setContentsMargins(14, 12, 14, 20);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(10);
    // The input column takes all spare width, while captions keep their own.
    grid->setColumnStretch(1, 1);
    int row = 0;
    // Creates an input with its object name and the shared style; placing it in the grid is left
    // to addRow.
    const auto field = [form](const QString &name) {
        auto *edit = new QLineEdit(form);
        edit->setObjectName(name);
        edit->setStyleSheet(issuranceFieldStyle());
        return edit;
    };
    // An input with a hint uses two grid rows: at row 5 the caption and input go to row 5, the
    // hint to row 6 under the input, and the counter ends at 7.
    const auto addRow = [&](const char *label, QWidget *input, const char *hint = nullptr) {
        grid->addWidget(caption(label, form), row, 0);
        grid->addWidget(input, row++, 1);
        if (hint)
            grid->addWidget(note(hint, form), row++, 1);
    };

    grid->addWidget(caption("投保人信息", form, QStringLiteral("font-weight: bold; font-size: 15px;")), row++, 0, 1, 2);
    auto *relation = new QWidget(form);
    auto *relationRow = new QHBoxLayout(relation);
    relationRow->setContentsMargins(0, 0, 0, 0);
    mFatherBtn = new QPushButton(QZ_Localizable::text("爸爸"), relation);
    mFatherBtn->setObjectName(QStringLiteral("babaChooseBtn"));
    mMotherBtn = new QPushButton(QZ_Localizable::text("妈妈"), relation);
    mMotherBtn->setObjectName(QStringLiteral("mmChooseBtn"));
    for (QPushButton *button : {mFatherBtn, mMotherBtn}) {
        button->setFlat(true);
        button->setIconSize(QSize(18, 18));
        button->setStyleSheet(QStringLiteral("QPushButton { border: none; text-align: left; }"));
        relationRow->addWidget(button);
    }
    relationRow->addStretch(1);
    // Both buttons go through one method with a tag, so the two icons and the stored relation
    // cannot disagree.
    connect(mFatherBtn, &QPushButton::clicked, this, [this] { didChangeValueForChooseBtn(kFatherTag); });
    connect(mMotherBtn, &QPushButton::clicked, this, [this] { didChangeValueForChooseBtn(kMotherTag); });
    addRow("我是宝贝的:", relation, "仅宝贝的爸爸或妈妈可以投保");

    mNameField = field(QStringLiteral("nameTextField"));
    mHolderIdField = field(QStringLiteral("policysfzTextField"));
    mEmailField = field(QStringLiteral("emailTextField"));
    mPhoneField = field(QStringLiteral("telTextField"));
    mChildNameField = field(QStringLiteral("BabyNameTextField"));
    mChildIdField = field(QStringLiteral("BabySfzTextField"));
    mProvinceField = field(QStringLiteral("ProvinceTextField"));
    addRow("姓名:", mNameField);
    addRow("投保人身份证:", mHolderIdField);
    addRow("电子邮件:", mEmailField, "用来接收保单");
    addRow("移动电话:", mPhoneField, "方便保险公司与您取得联系");
    // The row stays the same here because the note shares it in column 1; the next line moves the
    // counter on.
    grid->addWidget(caption("宝贝信息", form, QStringLiteral("font-weight: bold; font-size: 15px;")), row, 0);
    grid->addWidget(note("投保年龄为0-17周岁 保险期为一年", form), row++, 1);
    addRow("姓名:", mChildNameField);
    addRow("宝贝身份证:", mChildIdField, "可以在户口本中查看宝贝的身份证号码");

    // The province comes from the picker only.
    mProvinceField->setReadOnly(true);
    // Without focus the field cannot be reached by tabbing either, so no cursor appears in it.
    mProvinceField->setFocusPolicy(Qt::NoFocus);
    // The button wraps the read-only field, so that a tap anywhere on the field opens the picker.
    auto *province = new QPushButton(form);
    province->setObjectName(QStringLiteral("provinceButton"));
    province->setFlat(true);
    province->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    auto *provinceStack = new QGridLayout(province);
    provinceStack->setContentsMargins(0, 0, 0, 0);
    provinceStack->addWidget(mProvinceField);
    // Lets the tap fall through the field to the button below; otherwise the field would take it.
    mProvinceField->setAttribute(Qt::WA_TransparentForMouseEvents);
    // A push button sizes itself from its own text and icon and not from a layout inside it, so
    // the field's height has to be given.
    province->setMinimumHeight(mProvinceField->sizeHint().height());
    connect(province, &QPushButton::clicked, this, &QZ_AddIssuranceViewController::changeAction);
    addRow("孩子现居住省份:", province);
    grid->addWidget(caption("受益人:法定人", form), row++, 0, 1, 2);

    grid->addWidget(caption("投保人签字:", form), row, 0);
    grid->addWidget(note("投保人签字生效 请点击下方输入框手写签名", form), row++, 1);
    mSignatureBtn = new QPushButton(form);
    mSignatureBtn->setObjectName(QStringLiteral("SigntureBtn"));
    mSignatureBtn->setFixedHeight(90);
    mSignatureBtn->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid %1; border-radius: 4px; background: white; }")
        .arg(QZ_AppColors::kButtonBorder.name()));
    // Picture and hint share one cell of this grid and lie on top of each other; hiding the hint
    // uncovers the picture.
    auto *signatureStack = new QGridLayout(mSignatureBtn);
    mSignatureImage = new QLabel(mSignatureBtn);
    mSignatureImage->setObjectName(QStringLiteral("SignatureImageView"));
    mSignatureImage->setAlignment(Qt::AlignCenter);
    // As with the province, the labels must let the tap through to the button they cover.
    mSignatureImage->setAttribute(Qt::WA_TransparentForMouseEvents);
    mSignatureHint = new QLabel(QZ_Localizable::text("点击此处签名"), mSignatureBtn);
    mSignatureHint->setObjectName(QStringLiteral("editSigntureImageView"));
    mSignatureHint->setAlignment(Qt::AlignCenter);
    mSignatureHint->setStyleSheet(kNoteStyle);
    mSignatureHint->setAttribute(Qt::WA_TransparentForMouseEvents);
    signatureStack->addWidget(mSignatureImage, 0, 0);
    signatureStack->addWidget(mSignatureHint, 0, 0);
    connect(mSignatureBtn, &QPushButton::clicked, this, &QZ_AddIssuranceViewController::onSigntureBtn);
    grid->addWidget(mSignatureBtn, row++, 0, 1, 2);

    auto *agreement = new QHBoxLayout;
    mTickBtn = new QPushButton(form);
    mTickBtn->setObjectName(QStringLiteral("TickBtn"));
    mTickBtn->setFlat(true);
    mTickBtn->setIcon(QZ_ViewStyle::image(QStringLiteral("qzlogin_check.png")));
    mTickBtn->setIconSize(QSize(18, 18));
    connect(mTickBtn, &QPushButton::clicked, this, &QZ_AddIssuranceViewController::agreeAction);
    mTermsBtn = linkButton("保险条款", form);
    mCautionsBtn = linkButton("参保须知", form);
    // The address is looked up at the tap. A programme without "termsUrl" passes an empty text on
    // to the page.
    connect(mTermsBtn, &QPushButton::clicked, this, [this] {
        showWebUrlWithTitle(mIssuranceDic_.value(QStringLiteral("termsUrl")).toString(), QZ_Localizable::text("保险条款"));
    });
    connect(mCautionsBtn, &QPushButton::clicked, this, [this] {
        showWebUrlWithTitle(mIssuranceDic_.value(QStringLiteral("cautionsUrl")).toString(), QZ_Localizable::text("参保须知"));
    });
    agreement->addWidget(mTickBtn);
    agreement->addWidget(mTermsBtn);
    // Two links side by side read as one phrase without a gap between them.
    agreement->addSpacing(12);
    agreement->addWidget(mCautionsBtn);
    agreement->addStretch(1);
    grid->addLayout(agreement, row++, 0, 1, 2);

    mSubmitBtn = new QPushButton(QZ_Localizable::text("确认并加入"), form);
    mSubmitBtn->setObjectName(QStringLiteral("submit"));
    mSubmitBtn->setFixedHeight(40);
    mSubmitBtn->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 4px; font-size: 16px; }"
                                             " QPushButton:disabled { background: rgba(9, 148, 255, 128); }")
                                  .arg(QZ_ViewStyle::accentColor().name()));
    // Starts disabled to match the empty tick box; agreeAction switches both together from then
    // on.
    mSubmitBtn->setEnabled(false);
    connect(mSubmitBtn, &QPushButton::clicked, this, &QZ_AddIssuranceViewController::onClickSubmitBtn);
    grid->addWidget(mSubmitBtn, row++, 0, 1, 2);
    grid->addWidget(note("注意:此保险用户只可成功添加一次,审核未通过需再次提交,若退保后再次使用则需自行缴费方可使用", form),
                    row++, 0, 1, 2);
    // The empty last row takes all spare height, which keeps the form packed at the top on a tall
    // screen.
    grid->setRowStretch(row, 1);

    for (QLineEdit *edit : {mNameField, mChildNameField}) {
        QZ_TextInputFilter::install(edit, Application::kNameMaxLength);
        // textEdited comes from the user's edits and not from setText, so a correction made
        // through setText would not call this slot again.
        connect(edit, &QLineEdit::textEdited, this, [edit] { QZ_CommonViewMethod::limitInputWithField(Application::kNameMaxLength, edit); });
    }
    QZ_TextInputFilter::install(mPhoneField, Application::kPhoneMaxLength, QZ_TextInputFilter::Characters::DigitsOnly);
    // The limit of 18 fits the longer of the two card forms that the check accepts, 15 and 18
    // characters.
    QZ_TextInputFilter::install(mHolderIdField, Application::kIdCardMaxLength, QZ_TextInputFilter::Characters::IdCard);
    QZ_TextInputFilter::install(mChildIdField, Application::kIdCardMaxLength, QZ_TextInputFilter::Characters::IdCard);
    // The province field is left out because it takes no typing.
    for (QLineEdit *edit : {mNameField, mHolderIdField, mEmailField, mPhoneField, mChildNameField, mChildIdField})
        adoptTextField(edit);
    return form;
}

void QZ_AddIssuranceViewController::viewWillAppear()
{
    QZ_BaseEditViewController::viewWillAppear();
    // Shows a stored signature again on each appearance. On the first opening the file has just
    // been deleted, so the hint stays.
    getSignatureImageView();
    QZ_AnalyticsService::shared().beginLogPageView(QStringLiteral("IJ"));
}

void QZ_AddIssuranceViewController::viewWillDisappear()
{
    QZ_BaseEditViewController::viewWillDisappear();
    QZ_AnalyticsService::shared().endLogPageView(QStringLiteral("IJ"));
}

// ---- the entries -----------------------------------------------------------------------------

void QZ_AddIssuranceViewController::didChangeValueForChooseBtn(int tag)
{
    // Any tag other than kFatherTag counts as the mother, for the icons as well as for the stored
    // value.
    mChooseTag = tag;
    const bool father = tag == kFatherTag;
    mFatherBtn->setIcon(QZ_ViewStyle::image(father ? QStringLiteral("qzlogin_checked.png") : QStringLiteral("qzlogin_check.png")));
    mMotherBtn->setIcon(QZ_ViewStyle::image(father ? QStringLiteral("qzlogin_check.png") : QStringLiteral("qzlogin_checked.png")));
    // insert replaces a relation that the programme map may have brought along, so the icons and
    // the record agree.
    mIssuranceDic_.insert(QStringLiteral("phRelateship"), father ? QStringLiteral("0") : QStringLiteral("1"));
}

// The flag, the icon and the submit button change together here; a new way to set the agreement
// has to go through this method.
void QZ_AddIssuranceViewController::agreeAction()
{
    mAgreed = !mAgreed;
    mTickBtn->setIcon(QZ_ViewStyle::image(mAgreed ? QStringLiteral("qzlogin_checked.png") : QStringLiteral("qzlogin_check.png")));
    mSubmitBtn->setEnabled(mAgreed);
}

// Title and address are set before the page is pushed, so it has both when it appears.
void QZ_AddIssuranceViewController::showWebUrlWithTitle(const QString &url, const QString &title)
{
    auto *page = new QZ_IssuranceWebViewController;
    page->setTitle(title);
    page->setWebUrl(url);
    pushScreen(page);
}

void QZ_AddIssuranceViewController::changeAction()
{
    // Takes the focus from the input being edited before the picker covers the form.
    setFocus();
    // The shown names keep the order of provinces(), which lets the picker answer with a row
    // number alone.
    QStringList shown;
    for (const QString &province : Application::provinces())
        shown << QZ_Localizable::text(province);
    auto *picker = new QZ_AddressPickerView(shown, this);
    connect(picker, &QZ_AddressPickerView::finishSelect, this, &QZ_AddIssuranceViewController::addressPickerViewFinishSelect);
}

void QZ_AddIssuranceViewController::addressPickerViewFinishSelect(int row)
{
    const QStringList provinces = Application::provinces();
    // A row outside the list is ignored and leaves the earlier choice in place.
    if (row >= 0 && row < provinces.size())
        mProvinceField->setText(QZ_Localizable::text(provinces.at(row)));
}

// Works backwards from the shown text, comparing it with the translation of each province. It
// depends on the field having been filled through the same translation.
QString QZ_AddIssuranceViewController::chosenProvince() const
{
    // The insurer reads the province's Chinese name, whatever language the form shows.
    const QString shown = mProvinceField->text();
    for (const QString &province : Application::provinces()) {
        if (QZ_Localizable::text(province) == shown)
            return province;
    }
    // Reached before a choice has been made: the empty text goes back and the province check then
    // reports it.
    return shown;
}

void QZ_AddIssuranceViewController::onSigntureBtn()
{
    setFocus();
    // The pad runs in a navigation flow of its own, presented in the key window and not pushed
    // onto this screen's stack. Hence the form watches for the flow's destruction to learn that it
    // has ended.
    auto *flow = new QZ_NavigationController(new QZ_SigntureViewController);
    // The pad covers the form; the form shows the signature once the pad is gone.
    connect(flow, &QObject::destroyed, this, &QZ_AddIssuranceViewController::getSignatureImageView);
    flow->presentIn(QZ_KeyWindow::window());
}

void QZ_AddIssuranceViewController::getSignatureImageView()
{
    const QImage signature = QZ_IssuranceSignFile::getOneDeviceSignImgWithaImei(selectedImei());
    // No stored picture changes nothing: leaving the pad without signing keeps what the form
    // showed before.
    if (signature.isNull())
        return;
    // The button is 90 high, so the picture becomes 82 high and keeps its proportions: 400 x 200
    // is shown as 164 x 82.
    mSignatureImage->setPixmap(QPixmap::fromImage(signature).scaledToHeight(mSignatureBtn->height() - 8, Qt::SmoothTransformation));
    mSignatureHint->hide();
}

// ---- checks and sending ------------------------------------------------------------------------

Application::Entries QZ_AddIssuranceViewController::entries() const
{
    // Texts are copied as typed; the checks and the record do their own trimming.
    Application::Entries entries;
    entries.holderName = mNameField->text();
    entries.holderIdCard = mHolderIdField->text();
    entries.email = mEmailField->text();
    entries.phone = mPhoneField->text();
    entries.childName = mChildNameField->text();
    entries.childIdCard = mChildIdField->text();
    entries.province = chosenProvince();
    // The relation is the one entry read from the map and not from a widget, because
    // didChangeValueForChooseBtn stores it there.
    entries.relation = mIssuranceDic_.value(QStringLiteral("phRelateship"), QStringLiteral("0")).toString();
    entries.agreed = mAgreed;
    // The picture on screen counts as the signature for the checks; the file itself is tested
    // again before sending.
    entries.hasSignature = !mSignatureImage->pixmap().isNull();
    return entries;
}

// Translates the widget-free field names of the checks into this form's inputs. Null means that
// there is nothing to focus, and the caller has to test for it.
QLineEdit *QZ_AddIssuranceViewController::fieldOf(Application::Field field) const
{
    switch (field) {
    case Application::Field::HolderName: return mNameField;
    case Application::Field::HolderIdCard: return mHolderIdField;
    case Application::Field::Phone: return mPhoneField;
    case Application::Field::ChildName: return mChildNameField;
    case Application::Field::ChildIdCard: return mChildIdField;
    case Application::Field::Province: return mProvinceField;
    case Application::Field::Email: return mEmailField;
    case Application::Field::None: break;
    }
    return nullptr;
}

void QZ_AddIssuranceViewController::onClickSubmitBtn()
{
    // Ends editing first, so the focus is free to go to the field that a failed check names.
    setFocus();
    // One failure at a time: the alert names it and the method ends, so the guardian corrects it
    // and submits again.
    if (const auto failure = Application::firstFailure(entries())) {
        QZ_Notifier::instance().showAlert(QZ_Localizable::text("温馨提示"), failure->message, {QZ_Localizable::text("确定")});
        if (QLineEdit *field = fieldOf(failure->focus))
            field->setFocus();
        return;
    }
    // The alert's answer comes later, when the screen may already be gone; the guarded pointer
    // then reads as null and nothing is sent.
    QPointer<QZ_AddIssuranceViewController> self(this);
    QZ_Notifier::instance().showAlert(QZ_Localizable::text("保单生效提示"),
                                      QZ_Localizable::text("本周三至周五投保,下周二凌晨起保,本周六至下周二凌晨投保,下周五起保,是否确认投保"),
                                      {QZ_Localizable::text("取消"), QZ_Localizable::text("确定")}, [self](int button) {
                                          // The number is the position in the button list above: 0
                                          // cancels, 1 confirms. Reordering the texts would swap
                                          // their meaning.
                                          if (self && button == 1)
                                              self->socket_C_INSURANCE_POLICY();
                                      });
}

void QZ_AddIssuranceViewController::hideNetHud()
{
    // 0 stands for no busy display, so repeated calls from the reply, the link drop and the
    // destructor do no harm.
    if (mNetHud != 0)
        QZ_Notifier::instance().hideBusy(mNetHud);
    mNetHud = 0;
}

// Runs after the guardian has confirmed. The connection, the stored signature and the sending
// itself can each stop it, and in those cases no busy display is left behind.
void QZ_AddIssuranceViewController::socket_C_INSURANCE_POLICY()
{
    if (!QZ_SocketEngine::shareQZSocket()->getNetcallAvailable(true))
        return;
    // Taken once, so the signature read here and the imei in the record belong to the same watch.
    const QString imei = selectedImei();
    // No application goes without its signature, even when the file went after the checks.
    const QByteArray signature = QZ_IssuranceSignFile::bytesOf(imei);
    if (QZ_IssuranceSignFile::decodePng(signature).isNull()) {
        QZ_Notifier::instance().showAlert(QZ_Localizable::text("温馨提示"), QZ_Localizable::text("您需要签名确认!"),
                                          {QZ_Localizable::text("确定")});
        return;
    }
    // entries() is read again at this point, so the record holds what the form shows now. A false
    // result means that no reply will come, hence no busy display.
    if (!QZ_SocketInSurancePolicy::sendCreateInsurancePolicy(Application::policyRecord(entries(), imei, signature)))
        return;
    // Closes an earlier display before its handle is overwritten; a lost handle could not be
    // hidden from here.
    hideNetHud();
    // The timeout limits the wait in case neither a reply nor a link drop arrives.
    mNetHud = QZ_Notifier::instance().showBusy(QString(), kNetHudTimeoutMsecs);
}

void QZ_AddIssuranceViewController::policyAnswered(const QZ_ReplyEvent &reply)
{
    // Comes before the test of the result, so a refusal ends the wait as well.
    hideNetHud();
    // After a refusal the form stays open with all its entries, ready for another try.
    if (!reply.succeeded())
        return;
    QZ_Notifier::instance().showToast(QZ_Localizable::text("保单创建成功"));
    // Leaves by the same way as the back button, after the toast has been handed to the shared
    // notifier.
    naviBackBtnAction();
}

void QZ_AddIssuranceViewController::handleSocketDisconnect(const QZ_LinkDropped &dropped)
{
    QZ_BaseEditViewController::handleSocketDisconnect(dropped);
    // A dropped link means that the awaited reply may never come, so the wait ends here; the
    // entries stay in the form.
    hideNetHud();
}
