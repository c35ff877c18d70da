#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

// One old family-number slot: its "*n" mark, the number field and the clear button. The screen
// fills it and connects the field and the button.
class QZ_FamilyPhoneViewCell : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 50;

    explicit QZ_FamilyPhoneViewCell(int width, QWidget *parent = nullptr);

    QLabel *mStarLabel() const { return mStarLabel_; }
    void setMStarLabel(QLabel *label) { mStarLabel_ = label; }
    QLineEdit *mPhoneFiled() const { return mPhoneFiled_; }
    void setMPhoneFiled(QLineEdit *field) { mPhoneFiled_ = field; }
    QPushButton *mDeleteBtn() const { return mDeleteBtn_; }
    void setMDeleteBtn(QPushButton *button) { mDeleteBtn_ = button; }

    // The mark's and the number's colour.
    void setSlotColor(const QColor &color);

private:
    QLabel *mStarLabel_;
    QLineEdit *mPhoneFiled_;
    QPushButton *mDeleteBtn_;
};
