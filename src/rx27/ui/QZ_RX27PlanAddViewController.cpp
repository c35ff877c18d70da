/*
 * Edits one plan in three stacked rows and sends it as an add or a modify. The plan and the device
 * must be set before viewDidLoad, which reads the plan once to fill the rows and decide the
 * starting values. From then on mRepeatTimeStr_ and mExecutionTime hold what will be sent: the
 * weekday sheet and the time panel write to them, and showRepeatText and showTime bring the rows
 * into line. In both strings null, not merely empty, means "none". Saving runs from saveAction
 * through httpCallSavePlan to addPlanRequestFinished.
 */
#include "QZ_RX27PlanAddViewController.h"

#include "GVXMedicationRemindActionSheetView.h"
#include "QZLib.h"
#include "QZ_AppColors.h"
#include "QZ_Clock.h"
#include "QZ_CommonMethod.h"
#include "QZ_CommonViewMethod.h"
#include "QZ_KeyWindow.h"
#include "QZ_Localizable.h"
#include "QZ_Notifier.h"
#include "QZ_PickerPanel.h"
#include "QZ_RX27Device.h"
#include "QZ_RX27UiLog.h"
#include "QZ_TextInputFilter.h"
#include "QZ_ViewStyle.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>

namespace {
// The mask a new plan starts with; a changed plan replaces it with its own frequency.
const QString kEveryDay = QStringLiteral("1111111");
// The mask starts on Monday.
constexpr int kFromDay = 1;

QLabel *rowLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(QZ_ViewStyle::systemFont(15));
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;")
        .arg(QZ_AppColors::kBodyText.name()));
    // Lets a click on the text fall through to the row button beneath it.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}
} // namespace

QZ_RX27PlanAddViewController::QZ_RX27PlanAddViewController(QWidget *parent) : QZ_BaseHttpViewController(parent)
{
    setObjectName(QStringLiteral("QZ_RX27PlanAddViewController"));
}

void QZ_RX27PlanAddViewController::setMPlanDic(const QVariantMap &plan)
{
    // An empty record clears the plan, and a missing plan is what later makes saveAction add
    // instead of modify.
    if (plan.isEmpty())
        mPlan_.reset();
    else
        mPlan_ = QZ_RX27Plan::fromJson(QJsonObject::fromVariantMap(plan));
}

bool QZ_RX27PlanAddViewController::isTimeText(const QString &text)
{
    // "07:05" and "23:59" match; "7:05" and "24:00" do not.
    static const QRegularExpression pattern(QStringLiteral("^([01][0-9]|2[0-3]):[0-5][0-9]$"));
    return pattern.match(text).hasMatch();
}

QString QZ_RX27PlanAddViewController::timeText(const QTime &time)
{
    // Pads both parts to two digits, so five past seven gives "07:05", a text that isTimeText
    // accepts.
    return QStringLiteral("%1:%2").arg(time.hour(), 2, 10, QLatin1Char('0')).arg(time.minute(), 2, 10, QLatin1Char('0'));
}

QPushButton *QZ_RX27PlanAddViewController::makeRow(const QString &name, const QString &caption)
{
    auto *row = new QPushButton(this);
    row->setObjectName(name);
    row->setFlat(true);
    row->setStyleSheet(QStringLiteral("QPushButton { border: none; border-bottom: 1px solid %1; background: white; }")
        .arg(QZ_AppColors::kLine.name()));
    // The row is itself a button with a layout inside; viewDidLoad adds the value widget to that
    // layout, to the right of the caption.
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(15, 0, 15, 0);
    layout->setSpacing(10);
    layout->addWidget(rowLabel(caption, row));
    return row;
}

void QZ_RX27PlanAddViewController::viewDidLoad()
{
    QZ_BaseHttpViewController::viewDidLoad();
    setTitle(QZ_Localizable::text("添加计划任务"));
    setStyleSheet(QStringLiteral("QZ_RX27PlanAddViewController { background: white; }"));
    // Without this attribute a QWidget subclass does not paint the background its style sheet
    // sets.
    setAttribute(Qt::WA_StyledBackground);
    mSaveBtn_ = createNaviRightBtnWithSelector(QZ_Localizable::text("保存"), [this] { saveAction(); });

    mNameRow = makeRow(QStringLiteral("nameRow"), QZ_Localizable::text("任务名称"));
    // The row must not take the focus when pressed, because its click hands the focus to the name
    // field.
    mNameRow->setFocusPolicy(Qt::NoFocus);
    mNameField_ = new QLineEdit(mNameRow);
    mNameField_->setObjectName(QStringLiteral("mNameField"));
    mNameField_->setFont(QZ_ViewStyle::systemFont(15));
    mNameField_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    mNameField_->setPlaceholderText(QZ_Localizable::text("请输入任务名称"));
    mNameField_->setStyleSheet(QStringLiteral("QLineEdit { border: none; background: transparent; color: %1; }")
        .arg(QZ_AppColors::kBodyText.name()));
    QZ_TextInputFilter::install(mNameField_, kMaxLen);
    // textChanged also fires for setText, so a stored title put in further down passes through the
    // same limit as typed text.
    connect(mNameField_, &QLineEdit::textChanged, this, [this] { QZ_CommonViewMethod::limitInputWithField(kMaxLen, mNameField_); });
    adoptTextField(mNameField_);
    mNameRow->layout()->addWidget(mNameField_);
    connect(mNameRow, &QPushButton::clicked, mNameField_, [this] { mNameField_->setFocus(); });

    mTimeRow = makeRow(QStringLiteral("timeRow"), QZ_Localizable::text("执行时间"));
    mTimeBtn_ = new QPushButton(mTimeRow);
    mTimeBtn_->setObjectName(QStringLiteral("mTimeBtn"));
    mTimeBtn_->setFlat(true);
    mTimeBtn_->setFont(QZ_ViewStyle::systemFont(15));
    mTimeBtn_->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; color: %1; text-align: right; }")
        .arg(QZ_AppColors::kBodyText.name()));
    mTimeRow->layout()->addWidget(mTimeBtn_);
    // The time button lies on the row and keeps its own clicks, so the button and the rest of the
    // row are connected separately to the same action.
    connect(mTimeBtn_, &QPushButton::clicked, this, &QZ_RX27PlanAddViewController::selectTimeAction);
    connect(mTimeRow, &QPushButton::clicked, this, &QZ_RX27PlanAddViewController::selectTimeAction);

    mRepeatBtn_ = makeRow(QStringLiteral("mRepeatBtn"), QZ_Localizable::text("重复"));
    mRepeatLabel_ = rowLabel(QString(), mRepeatBtn_);
    mRepeatLabel_->setObjectName(QStringLiteral("mRepeatLabel"));
    mRepeatLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The cast gives access to the stretch argument, which QLayout::addWidget lacks. Stretch 1
    // lets the label fill the row, so its right-aligned text ends at the right margin.
    static_cast<QHBoxLayout *>(mRepeatBtn_->layout())->addWidget(mRepeatLabel_, 1);
    connect(mRepeatBtn_, &QPushButton::clicked, this, &QZ_RX27PlanAddViewController::selectRepeatAction);

    // Built once; it starts at the plan's time when that is one, else at now.
    mDatePickerBackView_ = new QZ_PickerPanel(QZ_PickerPanel::Form::Time, kPickerHeight, kPickerHeight, this);
    mDatePickerBackView_->setObjectName(QStringLiteral("mDatePickerBackView"));
    mDatePickerBackView_->setPickerColors(QZ_AppColors::kPageBeige, QZ_AppColors::kPromptText);
    const QString planTime = mPlan_ ? mPlan_->executionTime : QString();
    // Set before the two connects below, so the starting time cannot pass through
    // datePickerValueChanged as if it had been picked. A plan time such as "7:05" fails isTimeText
    // and the panel starts at now.
    mDatePickerBackView_->setTime(isTimeText(planTime) ? QTime::fromString(planTime, QStringLiteral("HH:mm"))
                                                       : QZ_Clock::now().time());
    connect(mDatePickerBackView_, &QZ_PickerPanel::valueChanged, this, &QZ_RX27PlanAddViewController::datePickerValueChanged);
    // Opening the panel already counts as picking: once it is up, the time it shows is taken over
    // even if nothing is turned. A plan without a time gets one this way.
    connect(mDatePickerBackView_, &QZ_PickerPanel::slideUpFinished, this, &QZ_RX27PlanAddViewController::datePickerValueChanged);

    mRepeatTimeStr_ = kEveryDay;
    if (!mPlan_) {
        // A new plan's time is the panel's from the start, so what is shown is what is sent.
        showTime(timeText(mDatePickerBackView_->time()));
    } else {
        mNameField_->setText(mPlan_->title);
        // An empty time becomes a null one, which is what showTime and httpCallSavePlan test for.
        // Any other text is kept as it came, so "7:05" is shown and sent unchanged until the panel
        // is opened.
        showTime(!mPlan_->executionTime.isEmpty() ? mPlan_->executionTime
                                                                           : QString());
        const QString frequency = mPlan_->frequency;
        // Turns an empty mask into null as well, so the label stays blank and saving is refused
        // until days are picked.
        mRepeatTimeStr_ = frequency.isEmpty() ? QString() : frequency;
    }
    showRepeatText();
}

void QZ_RX27PlanAddViewController::resizeEvent(QResizeEvent *event)
{
    QZ_BaseHttpViewController::resizeEvent(event);
    // A resize can arrive before viewDidLoad has built the rows.
    if (!mNameRow)
        return;
    // With a row height of 50 the rows start at 0, 50 and 100.
    int top = 0;
    for (QPushButton *row : {mNameRow, mTimeRow, mRepeatBtn_}) {
        row->setGeometry(0, top, width(), kRowHeight);
        top += kRowHeight;
    }
}

void QZ_RX27PlanAddViewController::showTime(const QString &time)
{
    // The one place that sets mExecutionTime, so the button and the value sent change together.
    // The prompt appears only for a null time and is never stored.
    mExecutionTime = time;
    mTimeBtn_->setText(time.isNull() ? QZ_Localizable::text("请选择时间") : time);
}

void QZ_RX27PlanAddViewController::showRepeatText()
{
    mRepeatLabel_->setText(mRepeatTimeStr_.isNull() ? QString()
                                                    : QZ_CommonMethod::repeatTimeToRepeatTextFromDay(mRepeatTimeStr_, kFromDay));
}

// ---- time panel ------------------------------------------------------------------------------

void QZ_RX27PlanAddViewController::selectTimeAction()
{
    if (mDatePickerBackView_->isUp())
        return;
    // The sheet and the panel are not left open together; selectRepeatAction closes the panel in
    // the same way.
    if (mSelectRepeatView_)
        mSelectRepeatView_->hideActionSheetView();
    // The sheet raises itself above its siblings whenever it opens, so the panel has to come back
    // to the front.
    mDatePickerBackView_->raise();
    mDatePickerBackView_->slideUp();
}

void QZ_RX27PlanAddViewController::datePickerValueChanged()
{
    showTime(timeText(mDatePickerBackView_->time()));
}

void QZ_RX27PlanAddViewController::closeDatePickerAction()
{
    if (mDatePickerBackView_->isUp())
        mDatePickerBackView_->slideDown();
}

void QZ_RX27PlanAddViewController::mousePressEvent(QMouseEvent *event)
{
    // Left presses on the rows stay with those buttons, so this mostly sees presses on the free
    // area around them. A coordinate of exactly 0 leaves the panel up.
    const QPointF at = event->position();
    if (at.x() > 0 && at.y() > 0)
        closeDatePickerAction();
    QZ_BaseHttpViewController::mousePressEvent(event);
}

// ---- weekdays --------------------------------------------------------------------------------

void QZ_RX27PlanAddViewController::selectRepeatAction()
{
    closeDatePickerAction();
    if (!mSelectRepeatView_) {
        const QSize screen = QZ_KeyWindow::screenSize();
        // Made at the first use and kept, so its signal is connected only once. It starts at the
        // screen's height, which puts it below the visible area until it is shown.
        mSelectRepeatView_ = new GVXMedicationRemindActionSheetView(QRect(0, screen.height(), width(), kWeekSheetHeight), this);
        mSelectRepeatView_->setObjectName(QStringLiteral("mSelectRepeatView"));
        connect(mSelectRepeatView_, &GVXMedicationRemindActionSheetView::medicationRemindActionSheetAddButtonDelegateAction, this,
                &QZ_RX27PlanAddViewController::medicationRemindActionSheetAddButtonDelegateAction);
        // A child added to a parent that is already visible stays hidden until it is shown
        // explicitly.
        mSelectRepeatView_->show();
    }
    // A changed plan without a mask ticks every day, as an empty list does.
    mSelectRepeatView_->setDefaultSelect(
        mRepeatTimeStr_.isNull() ? QStringList() : QZ_CommonMethod::repeatTimeToSelectedDayArrayFromDay(mRepeatTimeStr_, kFromDay));
    mSelectRepeatView_->raise();
    mSelectRepeatView_->showActionSheetView();
}

void QZ_RX27PlanAddViewController::medicationRemindActionSheetAddButtonDelegateAction(const QStringList &days)
{
    // Uses the same first day as the reading in selectRepeatAction; different values would shift
    // the picked days within the mask.
    mRepeatTimeStr_ = QZ_CommonMethod::selectedDayArrayToRepeatTimeFromDay(days, kFromDay);
    showRepeatText();
}

// ---- saving ----------------------------------------------------------------------------------

void QZ_RX27PlanAddViewController::saveAction()
{
    // Has to come before setFocus below, which takes the focus from the field and would make this
    // test false.
    if (mNameField_->hasFocus())
        textFieldDidEndEditing(mNameField_);
    setFocus();
    closeDatePickerAction();
    // Hides the sheet only if its top lies above this screen's lower edge.
    if (mSelectRepeatView_ && mSelectRepeatView_->frame().top() < height())
        mSelectRepeatView_->hideActionSheetView();
    // The title is the only value whose absence is told to the user; httpCallSavePlan merely logs
    // the others.
    if (mNameField_->text().isEmpty()) {
        QZ_Notifier::instance().showAlert(QZ_Localizable::text("温馨提示"), QZ_Localizable::text("请输入任务名称"),
                                          {QZ_Localizable::text("确定")});
        return;
    }
    httpCallSavePlan(!mPlan_);
}

void QZ_RX27PlanAddViewController::httpCallSavePlan(bool add)
{
    const QString imei = QZ_RX27Device::fromRecord(mRX27Dic_).imei;
    // Names the first missing value only. "!add" must be tested before mPlan_ is dereferenced,
    // since a new plan has none. For example, a changed plan that came without a frequency, with
    // no days picked, gets as far as "the plan's frequency" and nothing is sent.
    const char *missing = imei.isEmpty()                    ? "the device's imei"
                          : !add && !mPlan_->id.isPresent() ? "the plan's id"
                          : mRepeatTimeStr_.isNull()        ? "the plan's frequency"
                          : mExecutionTime.isNull()         ? "the plan's executionTime"
                                                            : nullptr;
    if (missing) {
        qCWarning(lcRx27Ui).noquote() << "QZ_RX27PlanAddViewController: no save, missing" << missing;
        return;
    }
    const QString uid = QZLib::shareQZ()->getLoginUidStr();
    const QString title = mNameField_->text();
    // The two calls are unrelated template types to the conditional operator, so one is cast to
    // their common base. The modify call takes the add call's values with the plan's id at the
    // end.
    QZ_RX27Request *request =
        add ? static_cast<QZ_RX27Request *>(new QZ_RX27Call<QZ_RX27AddPlan>({imei, uid, title, mRepeatTimeStr_, mExecutionTime},
                                                                           QZ_RX27Request::Feedback::Screen, this))
            : new QZ_RX27Call<QZ_RX27ModifyPlan>({imei, uid, title, mRepeatTimeStr_, mExecutionTime, mPlan_->id},
                                                 QZ_RX27Request::Feedback::Screen, this);
    // Connected before the request starts, so its end cannot be missed.
    connect(request, &QZ_HttpJob::finished, this, &QZ_RX27PlanAddViewController::addPlanRequestFinished);
    startRequest(request);
}

void QZ_RX27PlanAddViewController::addPlanRequestFinished(QZ_HttpJob *job)
{
    // Runs for good and bad results alike. After a failure the screen stays open with its entries,
    // so the save can be tried again.
    endRequest(job);
    if (job->status().good())
        naviBackBtnAction();
}
