#pragma once

#include "QZ_CustomBasePopView.h"

class QLineEdit;
class QPushButton;

// The pop-up that renames a watch's friend: "小伙伴名称" over one field limited to the watch's
// name length, "取消" and "确定". "确定" with nothing left after cleaning asks for a name and
// stays; otherwise the pop-up closes and answers. A tap beside the card only drops the keyboard.
class QZ_InputBuddyNameView : public QZ_CustomBasePopView {
    Q_OBJECT
public:
    static constexpr int kCardHeight = 177;
    static constexpr int kKeyboardTop = 64;

    explicit QZ_InputBuddyNameView(QWidget *parent = nullptr);

    // Shows the name (when there is one) and pops the card in on the key window.
    void popShow(const QString &name);

    QLineEdit *mInputFiled() const { return mInputFiled_; }
    QPushButton *cancelButton() const { return mCancelBtn; }
    QPushButton *confirmButton() const { return mConfirmBtn; }

signals:
    // (false, empty) on "取消"; (true, the cleaned name) on "确定".
    void QZ_InputBuddyNameView_Close(bool confirmed, const QString &text);

protected:
    void createSubView() override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placeCard(bool editing);
    void confirm();
    void cancel();

    QLineEdit *mInputFiled_ = nullptr;
    QPushButton *mCancelBtn = nullptr;
    QPushButton *mConfirmBtn = nullptr;
    bool mAnswered = false;
};
