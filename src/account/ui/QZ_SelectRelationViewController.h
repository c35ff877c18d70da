#pragma once

#include "QZ_BaseEditViewController.h"

#include <QVariantMap>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

// The guardian's relation to the child for the newer watches: six fixed relations, those taken by
// the watch's other guardians disabled (the guardian's own stays enabled), and three custom ones
// whose names the guardian types. "保存" closes the flow, then answers the relation number (1-9)
// and its name; leaving by the back button answers nothing.
class QZ_SelectRelationViewController : public QZ_BaseEditViewController {
    Q_OBJECT
public:
    static constexpr int kFixedRelations = 6;
    static constexpr int kRelations = 9;
    static constexpr int kNameTagOffset = 10; // the view tagged n + 10 carries relation n's name
    static constexpr qint64 kEditDelayMsecs = 1000;
    using Delegate = std::function<void(int relationNumber, const QString &title)>;

    explicit QZ_SelectRelationViewController(QWidget *parent = nullptr);

    void setMDelegate(Delegate delegate) { mDelegate = std::move(delegate); }
    void setMRelationStr(const QString &taken) { mRelationStr = taken; }
    void setMImeiStr(const QString &imei) { mImeiStr = imei; }
    void setMSelectedRelationId(int index) { mSelectedRelationId = index; }
    void setMPreInfoDic(const QVariantMap &record) { mPreInfoDic = record; }
    int mSelectIndex_() const { return mSelectIndex; }

    QPushButton *relationButton(int number) const;
    QLineEdit *customField(int number) const; // relations 7-9
    QWidget *selectionBorder() const { return mSelectBgImgview; }

    void selectRelationAction(int number);
    void saveAction();

protected:
    void viewDidLoad() override;
    void viewWillAppear() override;
    // A custom name field that takes the keyboard selects its relation.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void initSelectBorder();
    void initRelationBtns();
    void initRelationTitles();
    void moveBorderToSelect();
    void isNeedBecomeEdit();
    QString nameOf(int number) const;

    Delegate mDelegate;
    QString mRelationStr;
    QString mImeiStr;
    int mSelectedRelationId = 0;
    QVariantMap mPreInfoDic;
    int mSelectIndex = 1;
    QWidget *mSelectBgImgview = nullptr;
    QLabel *mTitleLabel = nullptr;
    QList<QPushButton *> mButtons;
    QList<QLabel *> mNameLabels;
    QList<QLineEdit *> mCustomFields;
};
