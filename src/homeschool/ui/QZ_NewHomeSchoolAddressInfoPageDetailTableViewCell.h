#pragma once

#include "QZ_TapRow.h"

#include <QObject>
#include <QPointer>

class QLabel;
class QLineEdit;

// Whoever hears the detail row's text field change: the home place page for the home's label.
class NewHomeSchoolAddressInfoPageDetailCellDelegate {
public:
    virtual ~NewHomeSchoolAddressInfoPageDetailCellDelegate() = default;
    virtual void addressInfoPageDetailCellTextFieldEditChanged(QLineEdit *textField) = 0;
};
#define NewHomeSchoolAddressInfoPageDetailCellDelegate_iid "luvetra.NewHomeSchoolAddressInfoPageDetailCellDelegate"
Q_DECLARE_INTERFACE(NewHomeSchoolAddressInfoPageDetailCellDelegate, NewHomeSchoolAddressInfoPageDetailCellDelegate_iid)

// A row of the place pages (50 points): an icon, a title of up to two lines and either a one-line
// text field of at most 20 characters ("&" refused) or a two-line sub label, an arrow and the
// bottom line. The pages fill it; it keeps no data. Each edit of the field is cut to 20
// characters once composing has ended and told to the delegate, when there is one.
class QZ_NewHomeSchoolAddressInfoPageDetailTableViewCell : public QZ_TapRow {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 50;
    static constexpr int kMaxInput = 20;

    explicit QZ_NewHomeSchoolAddressInfoPageDetailTableViewCell(QWidget *parent = nullptr);

    QLabel *iconImageView() const { return mIcon; }
    QLabel *titleLabel() const { return mTitle; }
    // Sets the title and makes room for it.
    void setTitle(const QString &title);
    // Null in the address row, which has neither.
    QLineEdit *contentTextField() const { return mField; }
    QLabel *subLabel() const { return mSub; }
    QLabel *arrowImageView() const { return mArrow; }
    QLabel *separateLineImageView() const { return mLine; }

    // A QObject implementing NewHomeSchoolAddressInfoPageDetailCellDelegate, kept weakly.
    void setAddressInfoPageDetailCellDelegate(QObject *delegate) { mDelegate = delegate; }

protected:
    struct AddressLayout {};
    // The address row's parts: no field, no sub label.
    QZ_NewHomeSchoolAddressInfoPageDetailTableViewCell(AddressLayout, QWidget *parent);

    void resizeEvent(QResizeEvent *event) override;
    virtual void layoutSubviews();

    QLabel *mIcon;
    QLabel *mTitle;
    QLineEdit *mField = nullptr;
    QLabel *mSub = nullptr;
    QLabel *mArrow;
    QLabel *mLine;

private:
    void textFieldEditChanged();

    QPointer<QObject> mDelegate;
};
