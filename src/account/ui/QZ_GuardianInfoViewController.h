#pragma once

#include "QZ_BaseViewController.h"

#include <functional>

class QPushButton;

// The guardian's relation and portrait for the older watches: nine fixed relation names and,
// on their own, nine portraits. "保存" closes the flow, then answers both indexes; the back button
// answers nothing.
class QZ_GuardianInfoViewController : public QZ_BaseViewController {
    Q_OBJECT
public:
    static constexpr int kChoices = 9;
    static constexpr int kBorderGrowth = 5;
    using Delegate = std::function<void(int relationIndex, int picId)>;

    explicit QZ_GuardianInfoViewController(QWidget *parent = nullptr);

    void setMDelegate(Delegate delegate) { mDelegate = std::move(delegate); }
    void setMRelationShipID(int index) { mRelationShipID = index; }
    void setMPicId(int index) { mPicId = index; }
    int mRelationShipID_() const { return mRelationShipID; }
    int mPicId_() const { return mPicId; }
    QList<QPushButton *> mRelationBtnArr() const { return mRelationButtons; }
    QList<QPushButton *> mPicBtnArray() const { return mPicButtons; }
    QWidget *mPicBorderView() const { return mPicBorder; }

    void selectOneRelationshipAction(int index);
    void selectOnePicAction(int index);
    void saveAction();

protected:
    void viewDidLoad() override;
    void showEvent(QShowEvent *event) override;

private:
    void initViewElements();
    void moveBorder();

    Delegate mDelegate;
    int mRelationShipID = 0;
    int mPicId = 0;
    QList<QPushButton *> mRelationButtons;
    QList<QPushButton *> mPicButtons;
    QWidget *mPicBorder = nullptr;
};
