#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;

// The step-target panel laid over the whole activity page on a dimmed background: a title, a
// field of at most six characters with its unit, and the "取消" and "确定" buttons.
class QZ_ActivityTargetPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxLength = 6;

    explicit QZ_ActivityTargetPanel(QWidget *page);

    QLineEdit *field() const { return mField; }
    QPushButton *cancelButton() const { return mCancel; }
    QPushButton *confirmButton() const { return mConfirm; }

signals:
    void cancelled();
    void confirmed();

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *mField;
    QPushButton *mCancel;
    QPushButton *mConfirm;
};
