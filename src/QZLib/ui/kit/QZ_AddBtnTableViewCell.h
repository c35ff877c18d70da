#pragma once

#include <QWidget>

class QPushButton;

// The footer row that list screens put under their rows: one wide add button. The owning list
// connects the button.
class QZ_AddBtnTableViewCell : public QWidget {
    Q_OBJECT
public:
    explicit QZ_AddBtnTableViewCell(const QSize &contentSize, QWidget *parent = nullptr);

    QPushButton *mAddBtn() const { return mAddBtn_; }

private:
    QPushButton *mAddBtn_;
};
