/*
 * Builds a form with two independent grids of checkable buttons and hands the chosen pair of
 * indexes to a callback. The starting indexes are plain fields read while viewDidLoad() builds the
 * grids, so they must be set before that; setting them later changes no button. Taps go through
 * the two select methods, which store the index and set the checks of the whole grid again, and a
 * picture choice also moves a frame over its portrait. saveAction() reads the same two fields.
 */
#include "QZ_GuardianInfoViewController.h"

#include "QZ_AppColors.h"
#include "QZ_GlobalData.h"
#include "QZ_Localizable.h"
#include "QZ_NavigationController.h"
#include "QZ_ViewStyle.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
constexpr int kPortraitSide = 60;
} // namespace

QZ_GuardianInfoViewController::QZ_GuardianInfoViewController(QWidget *parent) : QZ_BaseViewController(parent)
{
    setObjectName(QStringLiteral("QZ_GuardianInfoViewController"));
}

void QZ_GuardianInfoViewController::viewDidLoad()
{
    QZ_BaseViewController::viewDidLoad();
    createNaviBackBtn();
    initViewElements();
}

void QZ_GuardianInfoViewController::initViewElements()
{
    setTitle(QZ_Localizable::text("监护人信息"));
    setStyleSheet(QStringLiteral("#QZ_GuardianInfoViewController, #mContentView { background: white; }"
                                 "QPushButton[relation=\"true\"] { border: 1px solid %2; border-radius: 4px;"
                                 " padding: 6px; }"
                                 "QPushButton[relation=\"true\"]:checked { background: %1; color: white; }")
                      .arg(QZ_AppColors::kActionBlue.name(), QZ_AppColors::kChoiceBorder.name()));
    createNaviRightBtnWithSelector(QZ_Localizable::text("保存"), [this] { saveAction(); });
    // Negative indexes become 0, but there is no upper limit: an index of 9 or more matches no
    // button, so nothing in that grid starts checked.
    mRelationShipID = qMax(mRelationShipID, 0);
    mPicId = qMax(mPicId, 0);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("mScrollView"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("mContentView"));
    scroll->setWidget(content);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(15, 15, 15, 15);

    column->addWidget(new QLabel(QStringLiteral("%1:").arg(QZ_Localizable::text("我是小孩的")), content));
    auto *relations = new QGridLayout;
    column->addLayout(relations);
    const QStringList names = QZ_GlobalData::shareQZData()->getFirstHeadRelationNameArr();
    // Both limits hold: a shorter name list gives fewer buttons, a longer one is cut at nine.
    for (int i = 0; i < names.size() && i < kChoices; ++i) {
        auto *button = new QPushButton(names.at(i), content);
        button->setObjectName(QStringLiteral("mRelationBtn%1").arg(i + 1));
        button->setProperty("relation", true);
        button->setCheckable(true);
        button->setChecked(i == mRelationShipID);
        connect(button, &QPushButton::clicked, this, [this, i] { selectOneRelationshipAction(i); });
        // Three to a row: index 5 lands in row 1, column 2.
        relations->addWidget(button, i / 3, i % 3);
        mRelationButtons << button;
    }
    column->addSpacing(15);
    column->addWidget(new QLabel(QStringLiteral("%1:").arg(QZ_Localizable::text("我的头像")), content));
    auto *pictures = new QGridLayout;
    pictures->setSpacing(15);
    column->addLayout(pictures);
    for (int i = 0; i < kChoices; ++i) {
        auto *button = new QPushButton(content);
        button->setObjectName(QStringLiteral("mPicBtn%1").arg(i + 1));
        button->setFixedSize(kPortraitSide, kPortraitSide);
        button->setIconSize(QSize(kPortraitSide, kPortraitSide));
        button->setFlat(true);
        button->setCheckable(true);
        button->setIcon(QZ_ViewStyle::image(QStringLiteral("qzadd_relation_%1.png").arg(i + 1)));
        button->setChecked(i == mPicId);
        connect(button, &QPushButton::clicked, this, [this, i] { selectOnePicAction(i); });
        pictures->addWidget(button, i / 3, i % 3, Qt::AlignCenter);
        mPicButtons << button;
    }
    column->addStretch();
    // The frame is a child of the content widget but in no layout, so moveBorder() has to place
    // it.
    mPicBorder = new QWidget(content);
    mPicBorder->setObjectName(QStringLiteral("mPicBorderView"));
    // The frame lies over a portrait button and would otherwise take the taps meant for it.
    mPicBorder->setAttribute(Qt::WA_TransparentForMouseEvents);
    mPicBorder->setAttribute(Qt::WA_StyledBackground);
    mPicBorder->setStyleSheet(QStringLiteral("#mPicBorderView { border: 2px solid %1; border-radius: 4px; }")
                                  .arg(QZ_AppColors::kActionBlue.name()));
}

void QZ_GuardianInfoViewController::showEvent(QShowEvent *event)
{
    QZ_BaseViewController::showEvent(event);
    moveBorder(); // the portraits stand where the layout put them only once shown
}

void QZ_GuardianInfoViewController::moveBorder()
{
    // value() gives null for an index outside the list, and the frame then stays where it was.
    QPushButton *button = mPicButtons.value(mPicId);
    if (!button || !mPicBorder)
        return;
    // Button and frame share a parent, so their coordinates match. A 60 by 60 portrait at (15, 15)
    // gets a 70 by 70 frame at (10, 10).
    mPicBorder->setGeometry(button->geometry().adjusted(-kBorderGrowth, -kBorderGrowth, kBorderGrowth, kBorderGrowth));
    mPicBorder->raise();
}

void QZ_GuardianInfoViewController::selectOneRelationshipAction(int index)
{
    mRelationShipID = index;
    // A click has already toggled the tapped button. Setting the whole group again keeps the
    // chosen one checked when it is tapped twice, and unchecks the others.
    for (int i = 0; i < mRelationButtons.size(); ++i)
        mRelationButtons.at(i)->setChecked(i == index);
}

void QZ_GuardianInfoViewController::selectOnePicAction(int index)
{
    mPicId = index;
    for (int i = 0; i < mPicButtons.size(); ++i)
        mPicButtons.at(i)->setChecked(i == index);
    moveBorder();
}

void QZ_GuardianInfoViewController::saveAction()
{
    // Copied before the flow closes, so the answer needs nothing from this screen after the
    // dismissal.
    const Delegate delegate = mDelegate;
    const int relation = mRelationShipID;
    const int picture = mPicId;
    if (QZ_NavigationController *navigation = navigationController())
        navigation->dismissViewController();
    if (delegate)
        delegate(relation, picture);
}
