#pragma once

#include "QZ_HomeSchoolPlacePage.h"

class QZ_NewHomeSchoolAddressInfoPageDetailAddressTableViewCell;

// "学校的地址": where the selected watch's school is, a point picked on the map with its address,
// and the schools around that point. "保存" hands the place, as type "2", to the manager: an add
// (20001) or, for a school the server knows, an edit (20002), after which today's events go.
class QZ_NewHomeSchoolSchoolAddressInfoPageViewController : public QZ_HomeSchoolPlacePage {
    Q_OBJECT
public:
    static constexpr int kAddState = 20001;
    static constexpr int kEditState = 20002;
    static constexpr int kDetailTableTag = 20001;
    static constexpr int kAroundTableTag = 20002;

    explicit QZ_NewHomeSchoolSchoolAddressInfoPageViewController(QWidget *parent = nullptr);

    // "pageState" and, for an edit, "schoolPostion", as the main page opens it.
    void setArguments(const QVariantMap &args);
    void setPageState(int state) { mPageState = state; }
    void setSchoolPostion(const QVariantMap &school) { mPlace = school; }
    int pageState() const { return mPageState; }
    const QVariantMap &schoolPostion() const { return mPlace; }

    QZ_NewHomeSchoolAddressInfoPageDetailAddressTableViewCell *addressRow() const { return mAddressRow; }

protected:
    void viewDidLoad() override;
    void viewWillAppear() override;
    int addDetailRows(QWidget *table) override;
    void saveBtnAction() override;

private:
    int mPageState = kAddState;
    QZ_NewHomeSchoolAddressInfoPageDetailAddressTableViewCell *mAddressRow = nullptr;
};
