/*
 * Builds a form for one device's limits, fills it from the server and sends the edited values
 * back. viewDidLoad creates the widgets and then starts the query, whose reply reaches them
 * through fillViewWithQuerySetting. Both times live in mTimeRange_: the time bar is built on it,
 * the time panel writes to it, and its signals refresh the button titles. A save passes the checks
 * in saveAction and httpCallSaveSettingInfo before a new set is gathered from the widgets. Both
 * requests run between startInSlot and endSlot, which switch the save button off and on around
 * them.
 */
#include "QZ_RX27SettingViewController.h"

#include "QZLib.h"
#include "QZ_AppColors.h"
#include "QZ_CommonViewMethod.h"
#include "QZ_Localizable.h"
#include "QZ_Notifier.h"
#include "QZ_PickerPanel.h"
#include "QZ_RX27DeletedDeviceGuard.h"
#include "QZ_RX27Device.h"
#include "QZ_RX27StopSlider.h"
#include "QZ_RX27TimeBar.h"
#include "QZ_RX27TimeRange.h"
#include "QZ_Reachability.h"
#include "QZ_SettingSwitch.h"
#include "QZ_TextInputFilter.h"
#include "QZ_ViewStyle.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTime>

namespace {
// The sliders draw these texts as labels and selectValue compares them through toInt, so each
// entry must be a plain whole number. Their order is the order of the stops from left to right.
const QStringList kUseMinArray{"10", "15", "20", "25", "30", "45"};
const QStringList kResetMinArray{"15", "30", "45", "60", "120", "180"};
} // namespace

QZ_RX27SettingViewController::QZ_RX27SettingViewController(QWidget *parent) : QZ_BaseHttpViewController(parent)
{
    setObjectName(QStringLiteral("QZ_RX27SettingViewController"));
}

// Appends the label to mCaptions, and resizeEvent places captions by index 0 to 4. The order of
// the calls in viewDidLoad therefore decides which caption lands where; a new one in between
// shifts all that follow.
QLabel *QZ_RX27SettingViewController::makeCaption(const QString &text)
{
    auto *label = new QLabel(text, this);
    label->setFont(QZ_ViewStyle::systemFont(15));
    label->setStyleSheet(QStringLiteral("color: %1;").arg(QZ_AppColors::kBodyText.name()));
    mCaptions << label;
    return label;
}

// Both time buttons share one handler, and the button hands itself over so that
// showDatePickerAction can tell start from end.
QPushButton *QZ_RX27SettingViewController::makeTimeButton(const char *name)
{
    auto *button = new QPushButton(this);
    button->setObjectName(QString::fromLatin1(name));
    button->setFont(QZ_ViewStyle::systemFont(15));
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(QStringLiteral("QPushButton { background: white; color: %1;"
                                         " border: 1px solid %2; border-radius: 4px; }")
        .arg(QZ_AppColors::kBodyText.name(), QZ_AppColors::kLine.name()));
    connect(button, &QPushButton::clicked, this, [this, button] { showDatePickerAction(button); });
    return button;
}

void QZ_RX27SettingViewController::viewDidLoad()
{
    QZ_BaseHttpViewController::viewDidLoad();
    setTitle(QZ_Localizable::text("防沉迷设置"));
    setStyleSheet(QStringLiteral("QZ_RX27SettingViewController { background: %1; }")
        .arg(QZ_AppColors::kPageBeige.name()));
    // A QWidget subclass paints a style sheet background only with this attribute set; without it
    // the beige page colour would not appear.
    setAttribute(Qt::WA_StyledBackground);
    mSaveBtn_ = createNaviRightBtnWithSelector(QZ_Localizable::text("保存"), [this] { saveAction(); });
    // Nothing to save until the device's set has been read.
    mSaveBtn_->setEnabled(false);

    mTimeRange_ = new QZ_RX27TimeRange(this);
    makeCaption(QZ_Localizable::text("防沉迷开关"));
    mSwitch_ = new QZ_SettingSwitch(this);
    mSwitch_->setObjectName(QStringLiteral("mSwitch"));
    makeCaption(QZ_Localizable::text("允许使用时段"));
    mRangeTouchView_ = new QZ_RX27TimeBar(mTimeRange_, this);
    mStartTimeBtn_ = makeTimeButton("mStartTimeBtn");
    mEndTimeBtn_ = makeTimeButton("mEndTimeBtn");
    mToLabel = new QLabel(QZ_Localizable::text("至"), this);
    mToLabel->setAlignment(Qt::AlignCenter);
    mToLabel->setFont(QZ_ViewStyle::systemFont(15));
    // Titles are refreshed from the range's signals, so code that changes a time needs to touch
    // only mTimeRange_. The direct call after the connections gives the buttons their first text,
    // before any signal has come.
    connect(mTimeRange_, &QZ_RX27TimeRange::startChanged, this, &QZ_RX27SettingViewController::showTimeTitles);
    connect(mTimeRange_, &QZ_RX27TimeRange::endChanged, this, &QZ_RX27SettingViewController::showTimeTitles);
    showTimeTitles();

    makeCaption(QZ_Localizable::text("单次使用时长(分钟)"));
    mUseIntervalTouchView_ = new QZ_RX27StopSlider(kUseMinArray, this);
    mUseIntervalTouchView_->setObjectName(QStringLiteral("mUseIntervalTouchView"));
    makeCaption(QZ_Localizable::text("休息时长(分钟)"));
    mResetIntervalTouchView_ = new QZ_RX27StopSlider(kResetMinArray, this);
    mResetIntervalTouchView_->setObjectName(QStringLiteral("mResetIntervalTouchView"));

    makeCaption(QZ_Localizable::text("解锁密码"));
    mPasswordFiled_ = new QLineEdit(this);
    mPasswordFiled_->setObjectName(QStringLiteral("mPasswordFiled"));
    mPasswordFiled_->setEchoMode(QLineEdit::Password);
    mPasswordFiled_->setFont(QZ_ViewStyle::systemFont(15));
    mPasswordFiled_->setPlaceholderText(QZ_Localizable::text("请输入4位解锁密码"));
    mPasswordFiled_->setStyleSheet(QStringLiteral("QLineEdit { background: white; border: 1px solid %1;"
                                                  " border-radius: 4px; padding: 0 6px; color: black; }")
        .arg(QZ_AppColors::kLine.name()));
    QZ_TextInputFilter::install(mPasswordFiled_, kPasswordMaxLen);
    connect(mPasswordFiled_, &QLineEdit::textChanged, this,
            [this] { QZ_CommonViewMethod::limitInputWithField(kPasswordMaxLen, mPasswordFiled_); });
    adoptTextField(mPasswordFiled_);

    // The time panel waits below the screen until a time button raises it.
    mDatePickerBackView_ = new QZ_PickerPanel(QZ_PickerPanel::Form::Time, kPickerHeight, kPickerHeight, this);
    mDatePickerBackView_->setObjectName(QStringLiteral("mDatePickerBackView"));
    mDatePickerBackView_->setPickerColors(QZ_AppColors::kPageBeige, QColor(90, 90, 90));
    mDatePickerBackView_->setTopLine(QZ_AppColors::kLine, 0.5);
    mDatePickerBackView_->setCloseButton(QStringLiteral("qzlisten_delete.png"));
    connect(mDatePickerBackView_, &QZ_PickerPanel::valueChanged, this, &QZ_RX27SettingViewController::datePickerValueChanged);
    connect(mDatePickerBackView_, &QZ_PickerPanel::closeRequested, this, &QZ_RX27SettingViewController::closeDatePickerAction);

    // The guard gets a function instead of a fixed imei, so each call reads the device record held
    // at that moment.
    QZ_RX27DeletedDeviceGuard::install(this, [this] { return QZ_RX27Device::fromRecord(mHandleDevice_).imei; });
    // Comes last because the reply writes into the switch, the sliders, the range and the password
    // field, which must exist by then.
    httpCallQuerySettingInfo();
}

void QZ_RX27SettingViewController::resizeEvent(QResizeEvent *event)
{
    QZ_BaseHttpViewController::resizeEvent(event);
    // A resize can arrive before viewDidLoad has run, while the widget pointers used below are
    // still null.
    if (!mSwitch_)
        return;
    const int left = 16;
    // The left edge that centres the time bar is used for both stop sliders too, so the three
    // start at the same x.
    const int barLeft = (width() - mRangeTouchView_->sizeHint().width()) / 2;
    const int captionWidth = width() - 2 * left;
    mCaptions.at(0)->setGeometry(left, 14, captionWidth - 60, 31);
    mSwitch_->move(width() - left - mSwitch_->width(), 14);
    mCaptions.at(1)->setGeometry(left, 58, captionWidth, 22);
    mRangeTouchView_->setGeometry(QRect(QPoint(barLeft, 84), mRangeTouchView_->sizeHint()));
    const int buttonWidth = 96;
    // The row is built outwards from the middle: at a width of 320 the start button spans 44 to
    // 140, the label 140 to 180 and the end button 180 to 276.
    mStartTimeBtn_->setGeometry(width() / 2 - 20 - buttonWidth, 166, buttonWidth, 32);
    mToLabel->setGeometry(width() / 2 - 20, 166, 40, 32);
    mEndTimeBtn_->setGeometry(width() / 2 + 20, 166, buttonWidth, 32);
    mCaptions.at(2)->setGeometry(left, 216, captionWidth, 22);
    mUseIntervalTouchView_->setGeometry(QRect(QPoint(barLeft, 244), mUseIntervalTouchView_->sizeHint()));
    mCaptions.at(3)->setGeometry(left, 308, captionWidth, 22);
    mResetIntervalTouchView_->setGeometry(QRect(QPoint(barLeft, 336), mResetIntervalTouchView_->sizeHint()));
    const int passwordCaption = 110;
    mCaptions.at(4)->setGeometry(left, 408, passwordCaption, 40);
    mPasswordFiled_->setGeometry(left + passwordCaption, 408, width() - 2 * left - passwordCaption, 40);
}

void QZ_RX27SettingViewController::showTimeTitles()
{
    mStartTimeBtn_->setText(QZ_RX27TimeRange::displayText(mTimeRange_->start()));
    mEndTimeBtn_->setText(QZ_RX27TimeRange::displayText(mTimeRange_->end()));
}

// A tap while the panel is up is ignored. Otherwise mIsLeftTimeBtn would change under an open
// panel that still shows the other time, and the next pick would go to the wrong end of the range.
void QZ_RX27SettingViewController::showDatePickerAction(QPushButton *sender)
{
    if (mDatePickerBackView_->isUp())
        return;
    mIsLeftTimeBtn = sender == mStartTimeBtn_;
    const std::optional<int> minutes = mIsLeftTimeBtn ? mTimeRange_->start() : mTimeRange_->end();
    // Times are minutes since midnight, so 510 becomes 8:30. When the chosen time is not set, the
    // panel keeps the time it last had.
    if (minutes)
        mDatePickerBackView_->setTime(QTime(*minutes / 60, *minutes % 60));
    mDatePickerBackView_->slideUp();
}

// Writes each change straight into the range while the panel is still up, so closing the panel has
// nothing left to store. A pick of 8:30 is stored as 8 * 60 + 30 = 510.
void QZ_RX27SettingViewController::datePickerValueChanged()
{
    const QTime picked = mDatePickerBackView_->time();
    const int minutes = picked.hour() * 60 + picked.minute();
    if (mIsLeftTimeBtn)
        mTimeRange_->setStart(minutes);
    else
        mTimeRange_->setEnd(minutes);
}

void QZ_RX27SettingViewController::closeDatePickerAction()
{
    if (mDatePickerBackView_->isUp())
        mDatePickerBackView_->slideDown();
}

void QZ_RX27SettingViewController::httpCallQuerySettingInfo()
{
    const QString imei = QZ_RX27Device::fromRecord(mHandleDevice_).imei;
    // Without an imei no query is sent, so mLoaded stays false and saving stays off.
    if (imei.isEmpty())
        return;
    auto *request = new QZ_RX27Call<QZ_RX27QueryAntiAddiction>({imei, QZLib::shareQZ()->getLoginUidStr()},
                                                               QZ_RX27Request::Feedback::Screen, this);
    connect(request, &QZ_HttpJob::finished, this, &QZ_RX27SettingViewController::querySettingInfoRequestFinished);
    startInSlot(request);
}

void QZ_RX27SettingViewController::querySettingInfoRequestFinished(QZ_HttpJob *job)
{
    // The slot is released before the status is checked, so a failed reply frees it as well.
    // endSlot still sees mLoaded as false here, which is why the button has to be switched on
    // separately after the fill.
    endSlot(job);
    if (!job->status().good())
        return;
    fillViewWithQuerySetting(QZ_RX27Call<QZ_RX27QueryAntiAddiction>::of(job)->result().antiAddictionSet);
    mLoaded = true;
    mSaveBtn_->setEnabled(true);
}

void QZ_RX27SettingViewController::fillViewWithQuerySetting(const QZ_RX27AntiAddictionSet &set)
{
    // Kept because a later save needs the id of the set that was read.
    mSavedSetDic_ = set;
    mSwitch_->setChecked(set.enable);
    // A value that is no stop leaves its slider where it is.
    if (set.onceTime)
        mUseIntervalTouchView_->selectValue(int(*set.onceTime));
    if (set.restTime)
        mResetIntervalTouchView_->selectValue(int(*set.restTime));
    mTimeRange_->setStartFromWire(set.usingStart);
    mTimeRange_->setEndFromWire(set.usingEnd);
    // An empty password from the server leaves the field as it is; a longer one is cut to its
    // first four characters.
    if (!set.addictedPassword.isEmpty())
        mPasswordFiled_->setText(set.addictedPassword.left(kPasswordMaxLen));
}

void QZ_RX27SettingViewController::saveAction()
{
    // Repeats in code what the disabled button shows: no save before a successful read, and none
    // while the current request is still running.
    if (!mLoaded || (mHttpHandler() && mHttpHandler()->isRunning()))
        return;
    // Ends editing, so the cleaned password is what is checked and sent.
    setFocus();
    if (mPasswordFiled_->text().isEmpty()) {
        QZ_Notifier::showPlainAlert(QZ_Localizable::text("请输入解锁密码!"));
        return;
    }
    httpCallSaveSettingInfo();
}

// Each check returns before startInSlot, so a refused save leaves the button on and the entries in
// place for another try. A missing imei ends the save without a message, while the other two
// checks show an alert.
void QZ_RX27SettingViewController::httpCallSaveSettingInfo()
{
    const QString imei = QZ_RX27Device::fromRecord(mHandleDevice_).imei;
    if (imei.isEmpty())
        return;
    if (!QZ_Reachability::shared()->isReachable()) {
        QZ_Notifier::showPlainAlert(QZ_Localizable::text("网络连接不可用,请检查设置"));
        return;
    }
    const QString usingStart = mTimeRange_->usingStart();
    const QString usingEnd = mTimeRange_->usingEnd();
    // The two texts are compared as whole numbers, and equal ones are refused too. QString::toInt
    // gives 0 for text that is no number, so two empty texts compare as 0 >= 0 and also stop here.
    if (usingStart.toInt() >= usingEnd.toInt()) {
        QZ_Notifier::showPlainAlert(QZ_Localizable::text("请设置有效的时间段"));
        return;
    }
    const QString uid = QZLib::shareQZ()->getLoginUidStr();
    // The set is built afresh from the widgets, and only the id comes from the one that was read.
    // A field that should survive a save unchanged has to be copied here in the same way.
    QZ_RX27AntiAddictionSet set;
    set.id = mSavedSetDic_.id;
    set.enable = mSwitch_->isChecked();
    set.usingStart = usingStart;
    set.usingEnd = usingEnd;
    set.onceTime = mUseIntervalTouchView_->selectedValue();
    set.restTime = mResetIntervalTouchView_->selectedValue();
    set.addictedPassword = mPasswordFiled_->text();
    set.updateUser = uid;
    auto *request = new QZ_RX27Call<QZ_RX27SaveAntiAddiction>({uid, imei, set}, QZ_RX27Request::Feedback::Screen, this);
    connect(request, &QZ_HttpJob::finished, this, &QZ_RX27SettingViewController::saveSettingInfoRequestFinished);
    startInSlot(request);
}

void QZ_RX27SettingViewController::saveSettingInfoRequestFinished(QZ_HttpJob *job)
{
    endSlot(job);
    // After a failure the screen stays open with its entries, and endSlot has already made the
    // save button usable again.
    if (!job->status().good())
        return;
    // The cast is unchecked and relies on this slot being connected only to the request made in
    // httpCallSaveSettingInfo.
    const QString msg = static_cast<QZ_RX27Request *>(job)->message();
    QZ_Notifier::showPlainAlert(msg.isEmpty() ? QZ_Localizable::text("设置成功") : msg);
    naviBackBtnAction();
}

// Every start here needs a matching endSlot in the finished handler, or the save button stays off.
void QZ_RX27SettingViewController::startInSlot(QZ_HttpJob *job)
{
    mSaveBtn_->setEnabled(false);
    startRequest(job);
}

void QZ_RX27SettingViewController::endSlot(QZ_HttpJob *job)
{
    // Uses mLoaded rather than true, so the end of a failed first read does not open the way to a
    // save.
    mSaveBtn_->setEnabled(mLoaded);
    endRequest(job);
}
