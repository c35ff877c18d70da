#pragma once

#include "BTDataManager.h"
#include "BTMachineBaseActionVC.h"

#include <QPointer>

class BTGuideListCell;
class BTGuideTalkBar;

// The good-habit guide ("好习惯引导"): the guide's albums grouped by guide type, a section per type
// with the type's name above it and a row per album; a tap opens the album's story list. The list
// comes from the guide action (the module's cache for seven days). The hold-to-talk bar for a
// message to the toy is built with its dimming layer but both stay hidden.
class BTMachineGuideViewController : public BTMachineBaseActionVC {
    Q_OBJECT
public:
    static inline const QString kStoryListScreen = QStringLiteral("BTMachineGuideCGViewController");
    // The album (a BTGuideAlbumData) handed to the story list's factory.
    static inline const QString kGuideDataArgument = QStringLiteral("curGuideData");
    static constexpr int kRowHeight = 60;
    static constexpr int kHeaderHeight = 35;

    explicit BTMachineGuideViewController(QWidget *parent = nullptr);

    BTBaseAction *baseAction() override;

    // The table's sections: a group each, none when the first group is empty.
    int numberOfSectionsInTableView() const;
    int numberOfRowsInSection(int section) const;
    BTGuideGroup groupAt(int section) const;
    // A section's header (its text set for a section by fillHeaderInSection).
    static QWidget *viewForHeader();
    // The section's header shows the type text of its first album.
    void fillHeaderInSection(QWidget *header, int section) const;
    // The table row of an album, or -1.
    int tableRowOf(int section, int row) const;
    // The album's cell while it is in sight, else nullptr.
    BTGuideListCell *cellAt(int section, int row) const;

    // The hold-to-talk bar with its dimming layer (made on first read; hidden at every read).
    BTGuideTalkBar *bottomView();

protected:
    QVariantList tableViewArrayWithObj(const BTActionData &obj) override;
    quint64 tableViewCountWithObj(const BTActionData &obj) override;
    quint64 tableViewItemCountWithObj(const BTActionData &obj) override;
    void reloadData() override;
    int numberOfRows() const override { return int(mRows.size()); }
    int kindOfRow(int row) const override;
    int heightForRowAtIndexPath(int row) const override;
    QWidget *tableViewCellOfKind(int kind) override;
    void fillCell(QWidget *cell, int row) override;
    void rowSelected(int row) override;

    void viewDidLoad() override;
    void viewWillAppear() override;

private:
    enum RowKind { kAlbumKind, kHeaderKind };

    // Table row -> (section, row); the header's row is -1.
    QList<std::pair<int, int>> mRows;
    // Table row of each section's header.
    QList<int> mSectionStarts;
    QPointer<BTGuideTalkBar> mBottomView;
};
