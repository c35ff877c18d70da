#pragma once

#include "QZ_BaseHttpViewController.h"

#include <QVariantMap>

class QLabel;
class QLineEdit;
class QPushButton;
class QZ_HttpJob;
struct QZ_RX27RelationEntry;

// One phone contact of a second-family device: added (no contact given) or changed. "保存" sends
// the two texts as they stand, and the service decides; the screen closes when it agrees.
class QZ_RX27AddContactViewController : public QZ_BaseHttpViewController {
    Q_OBJECT
public:
    static constexpr int kMaxLen = 20;

    explicit QZ_RX27AddContactViewController(QWidget *parent = nullptr);

    void setMRX27Dic(const QVariantMap &device) { mRX27Dic_ = device; }
    QVariantMap mRX27Dic() const { return mRX27Dic_; }
    void setMContactDic(const QVariantMap &contact) { mContactDic_ = contact; }
    QVariantMap mContactDic() const { return mContactDic_; }

    QLineEdit *mNameFiled() const { return mNameFiled_; }
    QLineEdit *mPhoneFiled() const { return mPhoneFiled_; }
    QPushButton *mSaveBtn() const { return mSaveBtn_; }

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QLineEdit *makeField(const QString &name);
    QLabel *makeCaption(const QString &text);
    void saveAction();
    void httpCallAddContact(const QString &name, const QString &phone);
    void httpCallModifyContact(const QString &name, const QString &phone);
    void addContactRequestFinished(QZ_HttpJob *job);
    // The contact changed, read from its record.
    QZ_RX27RelationEntry contact() const;

    QVariantMap mRX27Dic_;
    QVariantMap mContactDic_;
    QLineEdit *mNameFiled_ = nullptr;
    QLineEdit *mPhoneFiled_ = nullptr;
    QPushButton *mSaveBtn_ = nullptr;
    QLabel *mNameCaption = nullptr;
    QLabel *mPhoneCaption = nullptr;
    QWidget *mLine = nullptr;
};
