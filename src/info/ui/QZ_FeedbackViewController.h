#pragma once

#include "QZ_BaseEditViewController.h"

class QLineEdit;
class QPlainTextEdit;

// The native feedback form (function 28): the guardian's text (at most 140 characters, its prompt
// a placeholder) and a contact number (at most 20 digits), sent to the device server as
// C_FEEDBACK behind the send gate. "R_C_FEEDBACK" with status "0" closes the form; a refusal
// keeps it with its texts (the server's message shows in "温馨提示").
class QZ_FeedbackViewController : public QZ_BaseEditViewController {
    Q_OBJECT
public:
    static constexpr int kContentMaxLen = 140;
    static constexpr int kContactMaxLen = 20;

    explicit QZ_FeedbackViewController(QWidget *parent = nullptr);

    QPlainTextEdit *mContentTextview() const { return mContentTextview_; }
    QLineEdit *mPhoneNumField() const { return mPhoneNumField_; }

    void commitAction();
    void socketCall_feedback();

protected:
    void viewDidLoad() override;
    void viewWillAppear() override;
    void viewWillDisappear() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void initViewElement();

    QPlainTextEdit *mContentTextview_ = nullptr;
    QLineEdit *mPhoneNumField_ = nullptr;
};
