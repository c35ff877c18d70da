#pragma once

#include "QZ_BaseEditViewController.h"

#include <QVariantMap>

class QLineEdit;
class QPushButton;

// The gate before the policy: the last six characters of the child's identity-card number, case
// kept, open the details of the entry's last reply.
class QZ_LookIssuranceViewController : public QZ_BaseEditViewController {
    Q_OBJECT
public:
    static constexpr int kEntryLength = 6;

    // The entry's whole reply record.
    explicit QZ_LookIssuranceViewController(const QVariantMap &issuranceDic = {}, QWidget *parent = nullptr);

    QVariantMap mIssuranceDic() const { return mIssuranceDic_; }
    QLineEdit *mIDCardTextField() const { return mIDCardField; }
    QPushButton *mDetailBtn() const { return mDetailBtn_; }

    void checkDetailBtnAction();

protected:
    void viewDidLoad() override;
    void viewWillAppear() override;
    void viewWillDisappear() override;

private:
    QVariantMap mIssuranceDic_;
    QLineEdit *mIDCardField = nullptr;
    QPushButton *mDetailBtn_ = nullptr;
};
