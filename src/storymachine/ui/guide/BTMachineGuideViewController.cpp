/*
 * Shows albums in groups by laying a two-level table of sections and rows over a base class whose
 * callbacks know only flat row numbers. The base hands action results to the hooks that take a
 * BTActionData, and the rest of the code reads the groups back through itemArray(). reloadData()
 * flattens them into mRows and mSectionStarts, which the callbacks for kind, height, filling and
 * tapping then look up. Those two lists therefore have to be rebuilt whenever the groups change,
 * or a flat row would point at the wrong album.
 */
#include "BTMachineGuideViewController.h"

#include "BTGetGuideListAction.h"
#include "BTGuideListCell.h"
#include "BTGuideTalkBar.h"
#include "KPScreen.h"
#include "QZ_AppColors.h"
#include "QZ_KeyWindow.h"
#include "QZ_Localizable.h"
#include "QZ_NavigationController.h"
#include "QZ_ScreenFactoryTable.h"

#include <QLabel>

namespace {
// A value that holds no group and can't be converted to one gives an empty group, so callers test
// isEmpty() and need no separate type check.
BTGuideGroup groupOf(const QVariant &value)
{
    return value.value<BTGuideGroup>();
}
} // namespace

BTMachineGuideViewController::BTMachineGuideViewController(QWidget *parent) : BTMachineBaseActionVC(parent)
{
    setObjectName(QStringLiteral("BTMachineGuideViewController"));
    setHidesBottomBarWhenPushed(true);
}

BTBaseAction *BTMachineGuideViewController::baseAction()
{
    // The action is built only while the base holds none, so the paging position is the one that
    // the items have at that moment.
    if (!currentBaseAction()) {
        // Paging: after the last album of the last group, as many as the groups held.
        const QVariantList groups = itemArray();
        // With two groups, the last ending in an album with uID 57, the action gets 57 and 2. An
        // empty list gives 0 and 0.
        qint64 lastID = 0;
        if (!groups.isEmpty() && !groupOf(groups.last()).isEmpty())
            lastID = groupOf(groups.last()).last().uID;
        setBaseAction(new BTGetGuideListAction(lastID, groups.size()));
    }
    return currentBaseAction();
}

QVariantList BTMachineGuideViewController::tableViewArrayWithObj(const BTActionData &obj)
{
    QVariantList rows;
    // Two things can be missing: the variant may hold another type, and the shared pointer in it
    // may be null. Both give an empty list.
    if (const auto *list = std::get_if<std::shared_ptr<BTGuideListInfo>>(&obj); list && *list)
        for (const BTGuideGroup &group : (*list)->result())
            rows << QVariant::fromValue(group);
    return rows;
}

quint64 BTMachineGuideViewController::tableViewCountWithObj(const BTActionData &obj)
{
    // The clamp comes before the cast, because a negative count would wrap to a huge unsigned
    // number: -1 becomes 0 here.
    if (const auto *list = std::get_if<std::shared_ptr<BTGuideListInfo>>(&obj); list && *list)
        return quint64(qMax<qint64>(0, (*list)->countInNet));
    return 0;
}

quint64 BTMachineGuideViewController::tableViewItemCountWithObj(const BTActionData &obj)
{
    Q_UNUSED(obj)
    quint64 albums = 0;
    // Counts albums, not groups, over the items already held: groups of 3 and 2 albums give 5,
    // although itemArray() has only two entries.
    for (const QVariant &group : itemArray())
        albums += quint64(groupOf(group).size());
    return albums;
}

int BTMachineGuideViewController::numberOfSectionsInTableView() const
{
    const QVariantList groups = itemArray();
    // Only the first group is tested, so an empty group further on still counts as a section, with
    // a header and no rows. reloadData() makes the same test, and the two must stay alike.
    if (groups.isEmpty() || groupOf(groups.first()).isEmpty())
        return 0;
    return int(groups.size());
}

BTGuideGroup BTMachineGuideViewController::groupAt(int section) const
{
    const QVariantList groups = itemArray();
    // A section out of range gives an empty group, which makes numberOfRowsInSection() return 0
    // and clears the header's text.
    return section >= 0 && section < groups.size() ? groupOf(groups.at(section)) : BTGuideGroup();
}

int BTMachineGuideViewController::numberOfRowsInSection(int section) const
{
    return int(groupAt(section).size());
}

QWidget *BTMachineGuideViewController::viewForHeader()
{
    const int width = QZ_KeyWindow::screenSize().width();
    // Made without a parent, so the receiver has to take it over.
    auto *header = new QWidget;
    header->setObjectName(QStringLiteral("BTGuideHeader"));
    header->resize(width, KPScreen::transToKPPixels(kHeaderHeight));
    header->setAttribute(Qt::WA_StyledBackground);
    // The selector names this one widget, which keeps the background from spreading to the label
    // and the line inside it.
    header->setStyleSheet(QStringLiteral("#BTGuideHeader { background: rgb(240, 236, 230); }"));
    auto *label = new QLabel(header);
    // fillHeaderInSection() finds the label by this name, so the two strings must match.
    label->setObjectName(QStringLiteral("BTGuideHeaderText"));
    label->setGeometry(KPScreen::transToKPPixels(10), 0,
                       width - KPScreen::transToKPPixels(10) - KPScreen::transToKPPixels(10),
                       KPScreen::transToKPPixels(kHeaderHeight));
    QFont font = label->font();
    font.setPixelSize(KPScreen::transToKPPixels(14));
    label->setFont(font);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setStyleSheet(QStringLiteral("color: rgb(106, 128, 80); background: transparent;"));
    auto *line = new QWidget(header);
    // Takes the header's last pixel row, hence the height less one.
    line->setGeometry(0, KPScreen::transToKPPixels(kHeaderHeight) - 1, width, 1);
    line->setStyleSheet(QStringLiteral("background: %1;").arg(QZ_AppColors::kStoryGuideLine.name()));
    return header;
}

void BTMachineGuideViewController::fillHeaderInSection(QWidget *header, int section) const
{
    // The text is set for an empty group too, so that a header filled before doesn't keep its
    // former text.
    const BTGuideGroup group = groupAt(section);
    // An album without a type text gets an empty header.
    if (auto *label = header->findChild<QLabel *>(QStringLiteral("BTGuideHeaderText")))
        label->setText(group.isEmpty() ? QString() : group.first().strTypeText);
}

// The sections laid out as rows in one pass: a header's row, then one per album.
void BTMachineGuideViewController::reloadData()
{
    mRows.clear();
    mSectionStarts.clear();
    const QVariantList groups = itemArray();
    if (!groups.isEmpty() && !groupOf(groups.first()).isEmpty()) {
        for (int section = 0; section < groups.size(); ++section) {
            // Noted before the header's row is appended, so it is that row's own index. Groups of
            // 2 and 3 albums give the starts 0 and 3 and seven rows in all: (0,-1), (0,0), (0,1),
            // (1,-1), (1,0), (1,1), (1,2).
            mSectionStarts.append(int(mRows.size()));
            mRows.append({section, -1});
            const qsizetype albums = groupOf(groups.at(section)).size();
            for (int row = 0; row < albums; ++row)
                mRows.append({section, row});
        }
    }
    // Comes last because numberOfRows() and the other row callbacks answer from the lists just
    // built.
    BTMachineBaseActionVC::reloadData();
}

int BTMachineGuideViewController::kindOfRow(int row) const
{
    // The row must be a valid index of mRows; there is no range check here.
    return mRows.at(row).second < 0 ? kHeaderKind : kAlbumKind;
}

int BTMachineGuideViewController::heightForRowAtIndexPath(int row) const
{
    return KPScreen::transToKPPixels(kindOfRow(row) == kHeaderKind ? kHeaderHeight : kRowHeight);
}

QWidget *BTMachineGuideViewController::tableViewCellOfKind(int kind)
{
    // The kind decides only which widget is made. The content comes later from fillCell(), so both
    // kinds start out without data.
    if (kind == kHeaderKind)
        return viewForHeader();
    return new BTGuideListCell(BTGuideListCell::kReuseIdentifier);
}

void BTMachineGuideViewController::fillCell(QWidget *cell, int tableRow)
{
    const auto [section, row] = mRows.at(tableRow);
    if (row < 0) {
        fillHeaderInSection(cell, section);
        return;
    }
    if (auto *album = qobject_cast<BTGuideListCell *>(cell)) {
        // Indexes the groups directly, which holds as long as mRows was built from the same
        // itemArray().
        album->setCurGuideData(groupOf(itemArray().at(section)).at(row));
        album->drawCell();
    }
}

int BTMachineGuideViewController::tableRowOf(int section, int row) const
{
    if (section < 0 || section >= mSectionStarts.size() || row < 0 || row >= numberOfRowsInSection(section))
        return -1;
    // The 1 steps over the section's header. With groups of 2 and 3 albums, section 1 row 2 is at
    // 3 + 1 + 2 = 6.
    return mSectionStarts.at(section) + 1 + row;
}

BTGuideListCell *BTMachineGuideViewController::cellAt(int section, int row) const
{
    const int at = tableRowOf(section, row);
    // The base's tableRowOf() turns the flat row into the table's own one. It has to be named with
    // its class, since the two-argument version here hides it.
    return at < 0 || !tableView() ? nullptr : qobject_cast<BTGuideListCell *>(tableView()->cellForRow(BTMachineBaseActionVC::tableRowOf(at)));
}

void BTMachineGuideViewController::rowSelected(int tableRow)
{
    // A tap on a header ends here, as its second number is -1 and no album belongs to it.
    if (tableRow < 0 || tableRow >= mRows.size() || mRows.at(tableRow).second < 0)
        return;
    const auto [section, row] = mRows.at(tableRow);
    const BTGuideAlbumData album = groupAt(section).at(row);
    // The album's story list, once a screen of that name is known.
    QZ_ScreenFactoryTable &screens = QZ_ScreenFactoryTable::shared();
    // Both conditions are checked before the screen is made, so none is created that could not be
    // pushed.
    if (!screens.hasNamedScreen(kStoryListScreen) || !navigationController())
        return;
    QZ_BaseViewController *list = screens.createNamedScreen(
        kStoryListScreen, {{kGuideDataArgument, QVariant::fromValue(album)}});
    if (list)
        navigationController()->pushViewController(list);
}

void BTMachineGuideViewController::viewDidLoad()
{
    BTMachineBaseActionVC::viewDidLoad();
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, QZ_AppColors::kStoryGround);
    setPalette(background);
    bottomView()->showBgView();
}

void BTMachineGuideViewController::viewWillAppear()
{
    BTMachineBaseActionVC::viewWillAppear();
    setNavBarTitle(QZ_Localizable::text("好习惯引导"));
}

BTGuideTalkBar *BTMachineGuideViewController::bottomView()
{
    // The pointer turns null if the bar is destroyed, and the next call then builds another.
    if (!mBottomView)
        mBottomView = new BTGuideTalkBar(this);
    // No recorder stands behind it: it never shows.
    mBottomView->hide();
    return mBottomView;
}
