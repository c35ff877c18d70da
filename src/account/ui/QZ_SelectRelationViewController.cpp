/*
 * Shows relations 1 to 9 in a grid of three columns, each a picture button with its name below,
 * and reports the one chosen. mSelectIndex holds the choice; it is set by a tap on a picture or by
 * a name field gaining focus, and moveBorderToSelect() then brings the border to it. viewDidLoad()
 * builds the widgets first, and the init methods then fill them from the values given through the
 * setters, so those have to be set before the view loads. saveAction() reads the name, closes the
 * flow and calls the delegate last.
 */
#include "QZ_SelectRelationViewController.h"

#include "QZ_AppColors.h"
#include "QZ_CommonViewMethod.h"
#include "QZ_GlobalData.h"
#include "QZ_Localizable.h"
#include "QZ_NavigationController.h"
#include "QZ_SystemConfig.h"
#include "QZ_TextInputFilter.h"
#include "QZ_Timing.h"
#include "QZ_ViewStyle.h"
#include "QZ_WatchCapabilities.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kButtonSide = 92;
constexpr int kBorderInset = 4;
} // namespace

QZ_SelectRelationViewController::QZ_SelectRelationViewController(QWidget *parent) : QZ_BaseEditViewController(parent)
{
    setObjectName(QStringLiteral("QZ_SelectRelationViewController"));
}

void QZ_SelectRelationViewController::viewDidLoad()
{
    QZ_BaseEditViewController::viewDidLoad();
    createNaviBackBtn();
    setTitle(QZ_Localizable::text("监护人信息"));
    setStyleSheet(QStringLiteral("#QZ_SelectRelationViewController { background: white; }"));
    createNaviRightBtnWithSelector(QZ_Localizable::text("保存"), [this] { saveAction(); });

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 10);
    mTitleLabel = new QLabel(QZ_Localizable::text("请选择与孩子的关系"), this);
    mTitleLabel->setObjectName(QStringLiteral("mTitleLabel"));
    column->addWidget(mTitleLabel);
    auto *grid = new QGridLayout;
    column->addLayout(grid);
    column->addStretch();
    const int nameLimit = QZ_SystemConfig::shareSystemConfig()->getRelationNameMaxLen();
    for (int number = 1; number <= kRelations; ++number) {
        auto *button = new QPushButton(this);
        button->setObjectName(QStringLiteral("relationButton%1").arg(number));
        button->setFixedSize(kButtonSide, kButtonSide);
        button->setIconSize(QSize(kButtonSide - 12, kButtonSide - 12));
        button->setFlat(true);
        connect(button, &QPushButton::clicked, this, [this, number] { selectRelationAction(number); });
        mButtons << button;
        QWidget *name = nullptr;
        // The order of appending matters: nameOf() finds a label at number - 1 and customField()
        // finds a field at number - 7.
        if (number <= kFixedRelations) {
            auto *label = new QLabel(this);
            label->setAlignment(Qt::AlignCenter);
            mNameLabels << label;
            name = label;
        } else {
            auto *field = new QLineEdit(this);
            field->setAlignment(Qt::AlignCenter);
            field->setFixedWidth(kButtonSide);
            QZ_TextInputFilter::install(field, nameLimit);
            adoptTextField(field);
            // textChanged is also emitted for text set by code, so the limit is applied however
            // the text came in.
            connect(field, &QLineEdit::textChanged, this,
                    [field, nameLimit] { QZ_CommonViewMethod::limitInputWithField(nameLimit, field); });
            field->installEventFilter(this);
            mCustomFields << field;
            name = field;
        }
        name->setObjectName(QStringLiteral("relationName%1").arg(number + kNameTagOffset));
        const int cell = (number - 1) % 3;
        const int line = (number - 1) / 3;
        grid->addWidget(button, line * 2, cell, Qt::AlignCenter);
        grid->addWidget(name, line * 2 + 1, cell, Qt::AlignCenter);
    }
    initSelectBorder();
    initRelationBtns();
    initRelationTitles();
}

void QZ_SelectRelationViewController::initSelectBorder()
{
    mSelectBgImgview = new QWidget(this);
    mSelectBgImgview->setObjectName(QStringLiteral("mSelectBgImgview"));
    // The border is raised above the chosen button, so without this it would take the clicks meant
    // for the button.
    mSelectBgImgview->setAttribute(Qt::WA_TransparentForMouseEvents);
    mSelectBgImgview->setAttribute(Qt::WA_StyledBackground);
    mSelectBgImgview->setStyleSheet(QStringLiteral("#mSelectBgImgview { border: 2px solid %1; }").arg(QZ_AppColors::kEmphasisOrange.name()));
    // A provisional position, replaced by the first moveBorderToSelect(). The side is 92 + 2 * 4 =
    // 100, which leaves 4 points around the button.
    mSelectBgImgview->setGeometry(7, 35, kButtonSide + 2 * kBorderInset, kButtonSide + 2 * kBorderInset);
}

void QZ_SelectRelationViewController::initRelationBtns()
{
    // The id handed in counts from 0 and the relation number from 1: id 3 is relation 4. An id of
    // -1 gives 0, which has no button, so the border is then not moved.
    mSelectIndex = mSelectedRelationId + 1;
    // A watch without a record in the shared data is described by the record the caller passed in;
    // here the record decides just which set of pictures is used.
    QVariantMap record = QZ_GlobalData::shareQZData()->getOneDeviceInfoByImei(mImeiStr);
    if (record.isEmpty())
        record = mPreInfoDic;
    const bool vq71Pictures =
        QZ_SystemConfig::shareSystemConfig()->checkWatchRelationHeadType(record) == QZ_WatchCapabilities::kRelationHeadNew;
    for (int number = 1; number <= kRelations; ++number) {
        QPushButton *button = relationButton(number);
        const QString picture = vq71Pictures ? QStringLiteral("qzadd_relation_vq71v64_%1.png")
                                             : QStringLiteral("qzadd_relationnew_%1.png");
        button->setIcon(QZ_ViewStyle::image(picture.arg(number)));
        // Relations other guardians hold cannot be picked; the guardian's own stays open.
        const bool taken = number <= kFixedRelations && mRelationStr.size() >= number
                           && mRelationStr.at(number - 1).digitValue() == 1 && number != mSelectIndex;
        // Character n - 1 of mRelationStr is 1 when relation n is held. With "100100" and own
        // relation 4, button 1 is disabled while button 4 stays enabled. Custom relations 7 to 9
        // are not checked, and a string shorter than six characters leaves the remaining buttons
        // enabled.
        button->setEnabled(!taken);
    }
}

void QZ_SelectRelationViewController::initRelationTitles()
{
    QZ_GlobalData *data = QZ_GlobalData::shareQZData();
    const QStringList names = data->getSecondHeadRealtionNameArr();
    for (int i = 0; i < kFixedRelations; ++i)
        mNameLabels.at(i)->setText(names.value(i));
    // The custom names are asked for by an index from 0, so relations 7 to 9 use 6 to 8.
    const QVariantMap record = data->getOneDeviceInfoByImei(mImeiStr);
    // A custom slot's own name is a hint shown whole: as text, the typing limit would cut it in
    // some languages. Left empty, the slot answers that name.
    for (int i = 0; i < mCustomFields.size(); ++i)
        mCustomFields.at(i)->setPlaceholderText(data->getTrackerCustomRelationWithIndex(record, kFixedRelations + i));
}

QPushButton *QZ_SelectRelationViewController::relationButton(int number) const
{
    // value() answers null for a number out of range, which moveBorderToSelect() relies on.
    return mButtons.value(number - 1);
}

QLineEdit *QZ_SelectRelationViewController::customField(int number) const
{
    // Relation 8 gives index 8 - 6 - 1 = 1. Numbers 1 to 6 give a negative index and so null,
    // which callers use as the test for a fixed relation.
    return mCustomFields.value(number - kFixedRelations - 1);
}

void QZ_SelectRelationViewController::viewWillAppear()
{
    QZ_BaseEditViewController::viewWillAppear();
    // The border is placed from the buttons' laid-out positions, which are not settled while the
    // view is still being built.
    QZ_Timing::singleShot(kEditDelayMsecs, this, [this] { isNeedBecomeEdit(); });
}

void QZ_SelectRelationViewController::isNeedBecomeEdit()
{
    if (QLineEdit *field = customField(mSelectIndex))
        field->setFocus();
    // Needed for a fixed relation, and also for a field that already had the focus, since neither
    // produces a FocusIn event.
    moveBorderToSelect();
}

void QZ_SelectRelationViewController::selectRelationAction(int number)
{
    mSelectIndex = number;
    // Focusing a field comes back through eventFilter(), which sets the same number again. For a
    // fixed relation the view itself takes the focus, so that a name field loses the keyboard.
    if (QLineEdit *field = customField(number))
        field->setFocus();
    else
        setFocus();
    moveBorderToSelect();
}

void QZ_SelectRelationViewController::moveBorderToSelect()
{
    QPushButton *button = relationButton(mSelectIndex);
    if (!button)
        return;
    // The border is a child of this view, so the button's origin is expressed in this view's
    // coordinates: a button at (20, 40) puts the border at (16, 36).
    const QPoint origin = button->mapTo(this, QPoint(0, 0));
    mSelectBgImgview->move(origin - QPoint(kBorderInset, kBorderInset));
    mSelectBgImgview->raise();
}

bool QZ_SelectRelationViewController::eventFilter(QObject *watched, QEvent *event)
{
    // An object that is not a line edit casts to null, which the list does not hold, so the index
    // is -1 and the event goes straight to the base class.
    const qsizetype index = mCustomFields.indexOf(qobject_cast<QLineEdit *>(watched));
    if (event->type() == QEvent::FocusIn && index >= 0) {
        // The second custom field has index 1 and so selects 6 + 1 + 1 = 8. The event is still
        // passed on below, so the field gets its focus as usual.
        mSelectIndex = kFixedRelations + 1 + int(index);
        moveBorderToSelect();
    }
    return QZ_BaseEditViewController::eventFilter(watched, event);
}

QString QZ_SelectRelationViewController::nameOf(int number) const
{
    // The limit is the typing one: a slot left unnamed answers its own name whole.
    if (QLineEdit *field = customField(number)) {
        if (field->text().isEmpty())
            return field->placeholderText();
        return field->text().left(QZ_SystemConfig::shareSystemConfig()->getRelationNameMaxLen());
    }
    return mNameLabels.value(number - 1) ? mNameLabels.value(number - 1)->text() : QString();
}

void QZ_SelectRelationViewController::saveAction()
{
    // Takes the focus from a name field, which ends its editing before the text is read.
    setFocus();
    // Number, name and delegate are copied first. No member is read after the dismissal, so the
    // answer still goes out if closing the flow destroys this screen.
    const int number = mSelectIndex;
    const QString title = nameOf(number);
    const Delegate delegate = mDelegate;
    if (QZ_NavigationController *navigation = navigationController())
        navigation->dismissViewController();
    if (delegate)
        delegate(number, title);
}
