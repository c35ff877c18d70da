#pragma once

#include "QZ_CustomBasePopView.h"

#include <QPointer>
#include <functional>

class QLabel;
class QPushButton;

// The story module's modal alert on the pop-up base: a card with an optional title and message,
// one custom view between the message and the buttons (addBTOtherView), a second one below it,
// and block buttons that close the dialog, then run their action. A tap beside the card does
// nothing: only a button closes it.
class BTPopupDialog : public QZ_CustomBasePopView {
    Q_OBJECT
public:
    enum class ButtonRole { Normal, Cancel, Destructive };
    static constexpr int kCardWidth = 300;
    static constexpr int kInset = 10;
    static constexpr int kTopInset = 20;
    static constexpr int kSpacing = 16;
    static constexpr int kButtonHeight = 44;

    BTPopupDialog(const QString &title, const QString &message, QWidget *parent = nullptr);

    void addButton(const QString &title, std::function<void()> action = {}, ButtonRole role = ButtonRole::Normal);
    // Does nothing for nullptr; the dialog owns the view.
    void addBTOtherView(QWidget *view);
    void addOtherSubView(QWidget *view);
    void setTitleString(const QString &title);
    // Enables or disables every button other than the cancel and destructive ones.
    void setDoneButtonEnable(bool enabled);

    // Lays the card out and shows it on the key window.
    void showDialog();
    // The rectangle left below the custom view (its top moved past the view and the spacing).
    QRect layoutBTOtherViewWithinRect(const QRect &rect);
    QRect layoutOtherSubViewWithinRect(const QRect &rect);

    QWidget *btOtherView() const { return mBtOtherView; }
    QWidget *otherView() const { return mOtherView; }
    QList<QPushButton *> buttons() const;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    struct Button {
        QPushButton *button;
        ButtonRole role;
    };
    void layoutCard();

    QLabel *mTitle;
    QLabel *mMessage;
    QPointer<QWidget> mBtOtherView;
    QPointer<QWidget> mOtherView;
    QList<Button> mButtons;
};
