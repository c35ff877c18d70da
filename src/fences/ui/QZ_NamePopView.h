#pragma once

#include "QZ_CustomBasePopView.h"

class QLineEdit;

// What the two naming pop-ups share: a card asking for a name of at most 50 characters ("&" and
// other input the typing rules refuse never arrives), "取消" and "确定". Confirming an empty name
// keeps the pop-up open with the alert naming what is missing; a confirmed name answers the
// delegate with the subclass's button type, a cancel with type 4 and the text typed so far.
class QZ_NamePopView : public QZ_CustomBasePopView {
    Q_OBJECT
public:
    static constexpr int kMaxNameLength = 50;
    static constexpr int kCancelled = 4;

    void commitBtnAction();
    void cancelBtnAction() override;

    QLineEdit *mNameTF() const { return mNameTF_; }

protected:
    struct Wording {
        const char *prompt;    // the line above the field, also the alert for an empty name
        int confirmedType;     // the button type of a confirmed name
        bool cleansBeforeCommit;
        bool cleansOnCancel;
        bool hasDivider;
    };
    explicit QZ_NamePopView(const Wording &wording);
    // Connects the delegate's answer slot when it has one, pops in and builds the card.
    static void present(QZ_NamePopView *pop, QObject *delegate, const QString &imei);
    void createSubView() override;

private:
    void cleanText();

    Wording mWording;
    QLineEdit *mNameTF_ = nullptr;
};
