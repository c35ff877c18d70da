#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

class QLabel;
class QPushButton;

// A card with an optional bold title, a message and a row of buttons over a dimmed screen, or an
// action sheet at the screen's foot. It never blocks: the answer comes later through
// QZ_CustomTitleAlertView_SelectButton, with index 0 for the cancel button and 1, 2, ... for the
// other buttons in order.
class QZ_CustomTitleAlertView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kButtonRowHeight = 50;
    // The least room a button title keeps at each side in a row of buttons.
    static constexpr int kButtonTextMargin = 6;
    // An action sheet's rows, its margin from the screen's edges and the gap above its cancel.
    static constexpr int kSheetRowHeight = 56;
    static constexpr int kSheetMargin = 8;

    // Builds the alert at the key window's size; show() places it on the key window.
    QZ_CustomTitleAlertView(const QString &title, const QString &message, const QString &cancelButtonTitle,
                            const QStringList &otherButtonTitles = {}, QWidget *parent = nullptr);

    // Adds the alert to the key window (or to the parent given at creation) and pops the card in.
    void show();
    // Shrinks and fades the card; the alert removes itself when the fade ends.
    void hide();
    // Makes the alert an action sheet, as a phone shows one: with neither title nor message, its
    // choices stand full width one under another in a card at the screen's foot, and the cancel
    // button in a card of its own under them.
    void showChoicesOnly();

    // The cards of the alerts and pop-ups open over the widget's window, in the widget's coordinates.
    static QList<QRect> openCardsOver(const QWidget *widget);
    // Puts a passing view (a busy indicator) under the alerts open beside it, which stay answerable.
    static void stackUnderOpenAlerts(QWidget *view);

    QWidget *mContentView() const { return mContentView_; }
    QList<QPushButton *> buttons() const { return mButtons; }
    int tag() const { return mTag; }
    void setTag(int tag) { mTag = tag; }

signals:
    void QZ_CustomTitleAlertView_SelectButton(int buttonIndex, QZ_CustomTitleAlertView *alertView);

private:
    void buttonAction(int index);
    void layoutForSize(const QSize &screen);
    void layoutAsSheet(const QSize &screen);
    bool titlesFitColumns(int columnWidth) const;

    QWidget *mContentView_ = nullptr;
    QLabel *mTitleLabel = nullptr;
    QLabel *mMessageLabel = nullptr;
    QList<QPushButton *> mButtons;
    QList<QWidget *> mButtonSeparators;
    QWidget *mLine = nullptr;
    QString mTitle;
    QString mMessage;
    int mTag = 0;
    bool mHiding = false;
    bool mChoicesOnly = false;
};
