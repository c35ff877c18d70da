#pragma once

#include "QZ_BaseViewController.h"

#include <QHash>
#include <QVariantMap>

class QLabel;

// The policy of the entry's last reply: its state (with the period while valid), the child's and
// the holder's data, the beneficiary and the holder's signature. It sends nothing.
class QZ_CheckIssuranceViewController : public QZ_BaseViewController {
    Q_OBJECT
public:
    explicit QZ_CheckIssuranceViewController(const QVariantMap &issuranceDic = {}, QWidget *parent = nullptr);

    QVariantMap mIssuranceDic() const { return mIssuranceDic_; }
    QLabel *statusLabel() const { return mStatusLabel; }
    QLabel *validityNoteLabel() const { return mValidityNote; }
    QWidget *bottomView() const { return mBottomView; }
    QLabel *signatureImageView() const { return mSignature; }
    // The value shown beside a caption ("宝贝:", "投保人与宝贝关系:", …).
    QString valueOf(const QString &caption) const;

    void showStatus();

protected:
    void viewDidLoad() override;
    void viewWillAppear() override;
    void viewWillDisappear() override;

private:
    QVariantMap mIssuranceDic_;
    QHash<QString, QLabel *> mValues;
    QLabel *mStatusLabel = nullptr;
    QLabel *mValidityNote = nullptr;
    QWidget *mBottomView = nullptr;
    QLabel *mSignature = nullptr;
};
