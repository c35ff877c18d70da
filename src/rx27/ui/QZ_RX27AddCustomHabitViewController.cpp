/*
 * Lets the user name a new habit and sends it to the service under the category and device handed
 * to the screen. The setters must run before saving, since the request is built from the parent id
 * and the device record. A save goes from addAction, which settles and checks the name, to
 * httpCallAddOneHabits, which builds the request, and its finish handler passes the created habit
 * to the opening list and leaves. One request runs at a time, and a failed one leaves the screen
 * open with the name still in the field.
 */
#include "QZ_RX27AddCustomHabitViewController.h"

#include "QZ_AppColors.h"
#include "QZ_CommonViewMethod.h"
#include "QZ_Localizable.h"
#include "QZ_Notifier.h"
#include "QZ_RX27HabitSubListViewController.h"
#include "QZ_RX27Device.h"
#include "QZ_RX27HabitOps.h"
#include "QZ_TextInputFilter.h"
#include "QZ_ViewStyle.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

QZ_RX27AddCustomHabitViewController::QZ_RX27AddCustomHabitViewController(QWidget *parent)
    : QZ_BaseHttpViewController(parent)
{
    setObjectName(QStringLiteral("QZ_RX27AddCustomHabitViewController"));
}

void QZ_RX27AddCustomHabitViewController::viewDidLoad()
{
    QZ_BaseHttpViewController::viewDidLoad();
    setTitle(QZ_Localizable::text("添加习惯"));
    setStyleSheet(QStringLiteral("QZ_RX27AddCustomHabitViewController { background: white; }"));
    setAttribute(Qt::WA_StyledBackground);
    mSaveBtn_ = createNaviRightBtnWithSelector(QZ_Localizable::text("保存"), [this] { addAction(); });

    auto *caption = new QLabel(QZ_Localizable::text("请输入好习惯名称"), this);
    caption->setFont(QZ_ViewStyle::systemFont(14));
    caption->setStyleSheet(QStringLiteral("color: %1;").arg(QZ_AppColors::kBodyText.name()));
    mCaption = caption;
    mNameField_ = new QLineEdit(this);
    mNameField_->setObjectName(QStringLiteral("mNameField"));
    mNameField_->setFont(QZ_ViewStyle::systemFont(14));
    mNameField_->setPlaceholderText(QZ_Localizable::text("请输入好习惯名称"));
    mNameField_->setStyleSheet(QStringLiteral("QLineEdit { border: none; background: transparent; color: grey; }"));
    QZ_TextInputFilter::install(mNameField_, kNameMaxLen);
    // Each change of the text, typed or set by code, is held to the same limit of 20 that the
    // filter gets.
    connect(mNameField_, &QLineEdit::textChanged, this,
            [this] { QZ_CommonViewMethod::limitInputWithField(kNameMaxLen, mNameField_); });
    adoptTextField(mNameField_);
    mLine = new QWidget(this);
    mLine->setAutoFillBackground(true);
    QPalette palette = mLine->palette();
    palette.setColor(QPalette::Window, QZ_AppColors::kLine);
    mLine->setPalette(palette);
}

void QZ_RX27AddCustomHabitViewController::resizeEvent(QResizeEvent *event)
{
    QZ_BaseHttpViewController::resizeEvent(event);
    // A resize can arrive before viewDidLoad has made the children, so there may be nothing to
    // place yet.
    if (!mNameField_)
        return;
    mCaption->setGeometry(20, 20, width() - 40, 20);
    mNameField_->setGeometry(20, 50, width() - 40, 35);
    mLine->setGeometry(20, 100, width() - 40, 1);
}

void QZ_RX27AddCustomHabitViewController::addAction()
{
    // A second tap while a request is running is dropped, so one name is not sent twice.
    if (mHttpHandler() && mHttpHandler()->isRunning())
        return;
    // Ends editing, so the name is cleaned before it is checked and sent.
    setFocus();
    // Checked after the focus change, so a name that cleaning leaves empty is refused here too.
    if (mNameField_->text().isEmpty()) {
        QZ_Notifier::instance().showToast(QZ_Localizable::text("请输入名称"));
        return;
    }
    httpCallAddOneHabits();
}

void QZ_RX27AddCustomHabitViewController::httpCallAddOneHabits()
{
    const QZ_RX27Device device = QZ_RX27Device::fromRecord(mHandleDic_);
    // Without an imei, a relationship id or a parent id nothing is sent and the screen stays as it
    // is.
    if (device.imei.isEmpty() || !device.relationshipId.isPresent() || !mParentId_.isPresent())
        return;
    auto *request = new QZ_RX27Call<QZ_RX27AddCustomHabit>({mParentId_, device.imei, mNameField_->text(), device.relationshipId},
                                                           QZ_RX27Request::Feedback::Screen, this);
    connect(request, &QZ_HttpJob::finished, this, &QZ_RX27AddCustomHabitViewController::addOneHabitsRequestFinished);
    startRequest(request);
}

void QZ_RX27AddCustomHabitViewController::addOneHabitsRequestFinished(QZ_HttpJob *job)
{
    endRequest(job);
    if (!job->status().good())
        return;
    QZ_Notifier::instance().showToast(QZ_Localizable::text("添加成功"));
    const auto *call = QZ_RX27Call<QZ_RX27AddCustomHabit>::of(job);
    // The name comes from the request itself, not from the field, which may have been edited
    // since. The list is held by a QPointer, so it reads as null if it was destroyed while the
    // request ran.
    if (mParentVC_)
        mParentVC_->addNewCustomHabit({call->result().id, call->info().habitName, mParentId_});
    naviBackBtnAction();
}
