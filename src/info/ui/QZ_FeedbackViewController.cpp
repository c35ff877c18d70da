/*
 * Builds the form, checks its two fields and hands them to the socket layer as one command. The
 * submit button runs commitAction, which stops at the first blank field with an alert and
 * otherwise goes on to socketCall_feedback. Sending and closing are separate steps: the form stays
 * open after the command has gone out, and the reply handler set up in viewDidLoad leaves the
 * screen.
 */
#include "QZ_FeedbackViewController.h"

#include "QZ_AnalyticsService.h"
#include "QZ_AppColors.h"
#include "QZ_FeedbackTextFilter.h"
#include "QZ_Localizable.h"
#include "QZ_Notifier.h"
#include "QZ_SocketEngine.h"
#include "QZ_SocketKeys.h"
#include "QZ_SocketPackageSender.h"
#include "QZ_SocketFeedback.h"
#include "QZ_TextInputFilter.h"
#include "QZ_ViewStyle.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {
// Beginning and ending a page view must report the same code, so both take it from here.
const QString kFeedbackPageCode = QStringLiteral("FB");
// Typed text in the normal text colour; the placeholder follows it, paled.
const QString kFieldStyle = QStringLiteral("%1 { color: black; border: 1px solid %2; border-radius: 4px;"
                                           " background: white; }");
} // namespace

QZ_FeedbackViewController::QZ_FeedbackViewController(QWidget *parent) : QZ_BaseEditViewController(parent)
{
    setObjectName(QStringLiteral("QZ_FeedbackViewController"));
}

void QZ_FeedbackViewController::viewDidLoad()
{
    QZ_BaseEditViewController::viewDidLoad();
    hearReply(QZ_SocketFeedback::kFeedbackWord, [this](const QZ_ReplyEvent &reply) {
        // A refusal's message was already shown with the reply.
        if (reply.succeeded())
            naviBackBtnAction();
    });
    setTitle(QZ_Localizable::text("意见反馈"));
    createNaviRightBtnWithSelector(QZ_Localizable::text("提交"), [this] { commitAction(); });
    initViewElement();
}

void QZ_FeedbackViewController::initViewElement()
{
    // The class selector keeps the white ground on the form itself; a rule without one would pass
    // to the child widgets as well.
    setStyleSheet(QStringLiteral("QZ_FeedbackViewController { background: white; }"));
    auto *label = new QLabel(QZ_Localizable::text("问题描述"), this);
    label->setObjectName(QStringLiteral("problemLabel"));
    label->setFont(QZ_ViewStyle::systemFont(14));
    label->setStyleSheet(QStringLiteral("color: gray;"));

    mContentTextview_ = new QPlainTextEdit(this);
    mContentTextview_->setObjectName(QStringLiteral("mContentTextview"));
    mContentTextview_->setFont(QZ_ViewStyle::systemFont(14));
    // The template's first place takes the widget class as selector and the second the border
    // colour, so both fields share one look.
    mContentTextview_->setStyleSheet(kFieldStyle.arg(QStringLiteral("QPlainTextEdit"), QZ_AppColors::kActionBlue.name()));
    // A real placeholder: the prompt is never sent as the guardian's text.
    mContentTextview_->setPlaceholderText(QZ_Localizable::text("请输入您的建议或遇到的问题"));
    // Installed while the view is still empty, so the filter starts from an empty accepted text;
    // the placeholder is not part of toPlainText.
    QZ_FeedbackTextFilter::install(mContentTextview_, kContentMaxLen);

    mPhoneNumField_ = new QLineEdit(this);
    mPhoneNumField_->setObjectName(QStringLiteral("mPhoneNumField"));
    mPhoneNumField_->setFont(QZ_ViewStyle::systemFont(14));
    mPhoneNumField_->setStyleSheet(kFieldStyle.arg(QStringLiteral("QLineEdit"), QZ_AppColors::kActionBlue.name()) + QStringLiteral("QLineEdit { padding: 0 6px; }"));
    mPhoneNumField_->setPlaceholderText(QZ_Localizable::text("请输入您的联系电话"));
    // The hint only asks an on-screen keyboard for digits and does not restrict pasted text; that
    // is left to the filter installed next.
    mPhoneNumField_->setInputMethodHints(Qt::ImhDigitsOnly);
    QZ_TextInputFilter::install(mPhoneNumField_, kContactMaxLen, QZ_TextInputFilter::Characters::DigitsOnly);
    adoptTextField(mPhoneNumField_);
}

void QZ_FeedbackViewController::resizeEvent(QResizeEvent *event)
{
    QZ_BaseEditViewController::resizeEvent(event);
    // A resize can arrive before viewDidLoad has made the fields. Label, text view and phone field
    // are created in one call, so testing one pointer covers all three.
    if (!mContentTextview_)
        return;
    // Ten points stay free on each side: a form 360 wide gives rows 340 wide. The rows run from 10
    // to 30, 40 to 140 and 150 to 190, with 10 between them.
    const int w = width() - 20;
    findChild<QLabel *>(QStringLiteral("problemLabel"))->setGeometry(10, 10, w, 20);
    mContentTextview_->setGeometry(10, 40, w, 100);
    mPhoneNumField_->setGeometry(10, 150, w, 40);
}

void QZ_FeedbackViewController::viewWillAppear()
{
    QZ_BaseEditViewController::viewWillAppear();
    QZ_AnalyticsService::shared().beginLogPageView(kFeedbackPageCode);
}

void QZ_FeedbackViewController::viewWillDisappear()
{
    QZ_BaseEditViewController::viewWillDisappear();
    QZ_AnalyticsService::shared().endLogPageView(kFeedbackPageCode);
}

void QZ_FeedbackViewController::commitAction()
{
    // Blanks alone count as empty. Trimming serves the test only; the texts are sent as they stand
    // in the fields.
    if (mContentTextview_->toPlainText().trimmed().isEmpty()) {
        QZ_Notifier::showPlainAlert(QZ_Localizable::text("请输入您的建议或遇到的问题"));
        return;
    }
    if (mPhoneNumField_->text().trimmed().isEmpty()) {
        QZ_Notifier::showPlainAlert(QZ_Localizable::text("请输入您的联系电话"));
        return;
    }
    socketCall_feedback();
}

void QZ_FeedbackViewController::socketCall_feedback()
{
    const QVariantMap record{{QZ_SocketKeys::kId, QZ_SocketFeedback::kFeedbackId},
                             {QZ_SocketKeys::kCmd, QStringLiteral("C_FEEDBACK")},
                             {QZ_SocketKeys::kPara,
                              QVariantMap{{QStringLiteral("contact"), mPhoneNumField_->text()},
                                          {QZ_SocketKeys::kContent, mContentTextview_->toPlainText()}}}};
    QZ_SocketEngine *engine = QZ_SocketEngine::shareQZSocket();
    // When the gate refuses, nothing is sent and no toast appears; the form keeps its texts for
    // another try.
    if (!engine->getNetcallAvailable(true))
        return;
    // The toast tells only that sending has begun; the outcome comes later with the reply.
    QZ_Notifier::instance().showToast(QZ_Localizable::text("正在发送指令..."));
    QZ_SocketPackageSender::sendRecord(record);
}
