/*
 * Lays out a grid of function buttons, dresses them from a table keyed by function id, and later
 * turns status values into pictures and badges. The id ties the steps together: it is kept in the
 * object name, by which buttonForId() finds a button, and in the "tag" property, which btnAction()
 * hands to the delegate. The constructor gives some ids extra pictures or a badge, and
 * changeOneBtnStatus() later drives those same ids, so a new kind of button needs a branch in
 * both. The accompany state can come from a status map or from the answer to a tap.
 */
#include "QZ_ShortcutView.h"

#include "QZ_CommonViewMethod.h"
#include "QZ_FunctionId.h"
#include "QZ_GridLayout.h"
#include "QZ_Localizable.h"
#include "QZ_ShortcutButton.h"
#include "QZ_SystemConfig.h"
#include "QZ_ViewStyle.h"

#include <QHash>
#include <QLabel>
#include <QPointer>

namespace {
struct FunctionLook {
    const char *iconKey;
    const char *title;
    // True sends the title through the translation lookup; false shows the text as written here,
    // whatever the language.
    bool localised;
};

// Icon keys keep the spelling of the picture names ("histroy", "cill").
const QHash<int, FunctionLook> &functionLooks()
{
    // Built on the first call and shared by later pages. An id without an entry still gets a
    // button, but no title or icon.
    static const QHash<int, FunctionLook> looks{
        {2, {"location", "定位", true}},      {3, {"call", "打电话", true}},       {4, {"listen", "监听", true}},
        {5, {"bluetooth", "亲子随行", true}}, {6, {"histroy", "历史位置", true}},  {7, {"game", "游戏", true}},
        {8, {"voice", "语音", true}},         {9, {"cill", "碰撞检测", true}},     {10, {"drop", "脱落报警", true}},
        {11, {"arrival", "常用位置", true}},  {12, {"hsminder", "家校提醒", true}}, {13, {"fence", "电子栅栏", true}},
        {14, {"step", "计步", true}},         {15, {"more", "更多", true}},        {19, {"conloc", "连续定位", true}},
        {20, {"contact", "亲情号码", true}},  {30, {"loctype", "定位方式", true}},  {31, {"health", "健康", false}},
        {32, {"jiuzuo", "久坐提醒", false}},
    };
    return looks;
}

QString iconName(const char *key, const char *suffix)
{
    // For example, "histroy" with "n" gives "qzicon_histroy_n.png".
    return QStringLiteral("qzicon_%1_%2.png").arg(QLatin1String(key), QLatin1String(suffix));
}

bool isSwitch(int id)
{
    using F = QZ_FunctionId;
    // For these four ids the selected state means off: it carries the "u" picture, and
    // changeOneBtnStatus() selects the button when the reported value is false.
    return id == int(F::Collision) || id == int(F::ArrivalMarks) || id == int(F::HomeSchool) || id == int(F::AreaAlarm);
}

constexpr int kAccompany = int(QZ_FunctionId::BluetoothAccompany);
constexpr int kVoice = int(QZ_FunctionId::VoiceChat);
constexpr int kBelt = int(QZ_FunctionId::Belt);
constexpr int kMore = int(QZ_FunctionId::Settings);
} // namespace

QZ_ShortcutView::QZ_ShortcutView(const QRect &frame, const QList<int> &functionIds, QWidget *parent)
    : QWidget(parent), mFunctionIds(functionIds)
{
    // Rounds up to whole rows: 3 ids give 5 / 3 = 1, 4 ids give 6 / 3 = 2, and an empty list gives
    // 0.
    const int rows = int((functionIds.size() + 2) / 3);
    QRect geometry = frame;
    // Up to three ids keep the height of the given frame. Beyond that the rows decide it: 7 ids
    // make 3 rows, so 3 * 117 = 351.
    if (functionIds.size() > 3)
        geometry.setHeight(rows * kRowHeight);
    setGeometry(geometry);
    // Kept as a fraction, so that a width of 320 gives cells of about 106.67 and the third column
    // does not fall short of the right edge.
    const float cellWidth = float(frame.width()) / 3;
    const int titlePoints = QZ_SystemConfig::shareSystemConfig()->isOverseaType() ? QZ_ShortcutButton::kOverseaTitleFontPoints
                                                                                  : QZ_ShortcutButton::kTitleFontPoints;
    for (int i = 0; i < functionIds.size(); ++i) {
        const int id = functionIds.at(i);
        auto *button = new QZ_ShortcutButton(this);
        button->setObjectName(QStringLiteral("function_%1").arg(id));
        button->setProperty("tag", id);
        button->setGeometry(QZ_GridLayout::cell(i, cellWidth, kRowHeight));
        button->setHighlightedBackground(QStringLiteral("qzmain_btnbg_h.png"));
        button->setTitleFontPoints(titlePoints);
        // Connected before the table lookup, so a button whose id has no entry still reports its
        // taps.
        connect(button, &QZ_ShortcutButton::clicked, this, [this, button] { btnAction(button); });
        const auto look = functionLooks().constFind(id);
        if (look == functionLooks().constEnd())
            continue;
        button->setText(look->localised ? QZ_Localizable::text(look->title) : QString::fromUtf8(look->title));
        button->setImage(QZ_ShortcutButton::Normal, iconName(look->iconKey, "n"));
        button->setImage(QZ_ShortcutButton::Highlighted, iconName(look->iconKey, "p"));
        if (id == kAccompany) {
            // Replaces the "n" picture set just above: here "u" is the resting state and "n" the
            // selected one. The disabled picture shows while connecting, when
            // applyAccompanyState() disables the button.
            button->setImage(QZ_ShortcutButton::Normal, iconName(look->iconKey, "u"));
            button->setImage(QZ_ShortcutButton::Selected, iconName(look->iconKey, "n"));
            button->setImage(QZ_ShortcutButton::Disabled, QStringLiteral("qzicon_bluetooth_ing.png"));
        } else if (isSwitch(id)) {
            button->setImage(QZ_ShortcutButton::Selected, iconName(look->iconKey, "u"));
            // Starts as off until a status map says otherwise.
            button->setSelected(true);
        } else if (id == kBelt) {
            button->setImage(QZ_ShortcutButton::Normal, iconName(look->iconKey, "u"));
            // A starting picture; changeOneBtnStatus() replaces it according to the value
            // reported.
            button->setImage(QZ_ShortcutButton::Selected, QStringLiteral("qzicon_drop_on.png"));
        } else if (id == kVoice) {
            createRedNumView(button);
        } else if (id == kMore) {
            createRedDotForMore(button);
        }
    }
    QZ_GridLayout::drawSeparators(this, cellWidth, rows, kRowHeight);
}

QZ_ShortcutButton *QZ_ShortcutView::buttonForId(int functionId) const
{
    // Answers null for an id that is not on this page. The search stays among direct children, so
    // the badges inside the buttons are not looked through.
    return findChild<QZ_ShortcutButton *>(QStringLiteral("function_%1").arg(functionId), Qt::FindDirectChildrenOnly);
}

void QZ_ShortcutView::createRedNumView(QZ_ShortcutButton *button)
{
    // Centres a 27 by 18 badge on the point (74, 26) of the button. Integer division gives 74 - 13
    // = 61 and 26 - 9 = 17 for the top left corner.
    const QRect frame(74 - 27 / 2, 26 - 18 / 2, 27, 18);
    mRedNumBackView_ = new QWidget(button);
    mRedNumBackView_->setGeometry(frame);
    mRedNumImgview = new QLabel(mRedNumBackView_);
    mRedNumImgview->setGeometry(0, 0, frame.width(), frame.height());
    mRedNumImgview->setAlignment(Qt::AlignCenter);
    // Made after the picture label and with the same rectangle, so the number is drawn over the
    // picture.
    mRedNumLabel_ = new QLabel(mRedNumBackView_);
    mRedNumLabel_->setGeometry(0, 0, frame.width(), frame.height());
    mRedNumLabel_->setAlignment(Qt::AlignCenter);
    mRedNumLabel_->setFont(QZ_ViewStyle::boldSystemFont(11));
    mRedNumLabel_->setStyleSheet(QStringLiteral("color: white;"));
}

void QZ_ShortcutView::createRedDotForMore(QZ_ShortcutButton *button)
{
    mRedForMoreView_ = new QWidget(button);
    mRedForMoreView_->setObjectName(QStringLiteral("mRedForMoreView"));
    mRedForMoreView_->setGeometry(68, 26, 10, 10);
    mRedForMoreView_->setAttribute(Qt::WA_StyledBackground);
    // A radius of 5 on a 10-point square makes the dot round.
    mRedForMoreView_->setStyleSheet(QStringLiteral("background: red; border: 1px solid white; border-radius: 5px;"));
    mRedForMoreView_->hide();
}

void QZ_ShortcutView::changeOneBtnStatus(const QVariantMap &status)
{
    for (auto it = status.constBegin(); it != status.constEnd(); ++it) {
        bool isId = false;
        // toInt() answers 0 for text that is not a number, so the flag is what tells such a key
        // from a real id.
        const int id = it.key().toInt(&isId);
        QZ_ShortcutButton *button = isId ? buttonForId(id) : nullptr;
        if (!button)
            continue;
        const int value = it.value().toInt();
        if (id == kAccompany)
            applyAccompanyState(button, value);
        else if (id == kVoice)
            showRedNum(value);
        else if (isSwitch(id))
            button->setSelected(!it.value().toBool());
        else if (id == kBelt) {
            // 3 selects with the "on" picture and 2 selects with the "n" picture. Any other value
            // clears the selection, which brings back the "u" picture set in the constructor.
            if (value == 3 || value == 2)
                button->setImage(QZ_ShortcutButton::Selected,
                                 value == 3 ? QStringLiteral("qzicon_drop_on.png") : QStringLiteral("qzicon_drop_n.png"));
            button->setSelected(value == 3 || value == 2);
        } else if (id == kMore && mRedForMoreView_)
            mRedForMoreView_->setVisible(value >= 1);
    }
}

void QZ_ShortcutView::applyAccompanyState(QZ_ShortcutButton *button, int state)
{
    // 2 on, 1 connecting, 0 off; any other answer leaves the button as it is.
    if (state < 0 || state > 2)
        return;
    // While connecting the button takes no taps, so a later status of 0 or 2 is what enables it
    // again.
    button->setEnabled(state != 1);
    button->setSelected(state == 2);
}

void QZ_ShortcutView::showRedNum(int count)
{
    if (!mRedNumBackView_)
        return;
    mRedNumBackView_->setVisible(count >= 1);
    if (count < 1)
        return;
    // 7 uses the first picture with "7", 42 the second with "42", and 120 the third with an empty
    // label, so from 100 on the picture stands alone.
    mRedNumImageName = count <= 9    ? QStringLiteral("qzmain_rednumbg_1.png")
                       : count <= 99 ? QStringLiteral("qzmain_rednumbg_2.png")
                                     : QStringLiteral("qzmain_rednumbg_3.png");
    mRedNumImgview->setPixmap(QZ_ViewStyle::image(mRedNumImageName).scaled(mRedNumImgview->size(), Qt::KeepAspectRatio,
                                                                         Qt::SmoothTransformation));
    mRedNumLabel_->setText(count <= 99 ? QString::number(count) : QString());
}

void QZ_ShortcutView::btnAction(QZ_ShortcutButton *button)
{
    const int id = button->property("tag").toInt();
    // The delegate may rebuild the pages, this one included.
    const QPointer<QZ_ShortcutButton> alive(button);
    // Without a delegate the answer is 0, which switches the accompany button to off.
    const int result = mDelegate ? mDelegate(id) : 0;
    // The id was read before the call. If the button is gone, neither it nor this page is touched
    // again.
    if (alive && id == kAccompany)
        applyAccompanyState(button, result);
}
