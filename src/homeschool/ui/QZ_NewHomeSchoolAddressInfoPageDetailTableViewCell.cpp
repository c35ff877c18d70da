/*
 * Builds the place pages' detail row and passes on what the user types. Two constructors share the
 * work: the protected one makes the parts common to both kinds of row, and the public one
 * delegates to it and adds the field and the sub label. Typed text is cut to the limit and then
 * reported to the delegate, while the title's width steers where the content begins.
 */
#include "QZ_NewHomeSchoolAddressInfoPageDetailTableViewCell.h"

#include "QZ_AppColors.h"
#include "QZ_CommonViewMethod.h"
#include "QZ_HomeSchoolCellParts.h"
#include "QZ_KeyWindow.h"
#include "QZ_TextInputFilter.h"

#include <QFontMetricsF>
#include <QLineEdit>
#include <QtMath>

#include <algorithm>

namespace Parts = QZ_HomeSchoolCellParts;

QZ_NewHomeSchoolAddressInfoPageDetailTableViewCell::QZ_NewHomeSchoolAddressInfoPageDetailTableViewCell(QWidget *parent)
    : QZ_NewHomeSchoolAddressInfoPageDetailTableViewCell(AddressLayout{}, parent)
{
    mField = new QLineEdit(this);
    mField->setObjectName(QStringLiteral("contentTextField"));
    mField->setFont(QZ_ViewStyle::systemFont(12));
    mField->setFrame(false);
    // Edited when touched, not as soon as its page shows.
    mField->setFocusPolicy(Qt::ClickFocus);
    mField->setStyleSheet(QStringLiteral("QLineEdit { color: %1; background: transparent; }").arg(QZ_AppColors::kCellText.name()));
    QZ_TextInputFilter::install(mField, kMaxInput);
    // The user's edits only: the page's own setText is no edit.
    connect(mField, &QLineEdit::textEdited, this, &QZ_NewHomeSchoolAddressInfoPageDetailTableViewCell::textFieldEditChanged);
    // Return ends the editing by giving up the focus.
    connect(mField, &QLineEdit::returnPressed, mField, &QWidget::clearFocus);
    mSub = Parts::label(this, 12, QZ_AppColors::kCellText);
    mSub->setObjectName(QStringLiteral("subLabel"));
    mSub->setWordWrap(true);
    mTitle->setWordWrap(true); // two lines at most in its 50 points
    resize(QZ_KeyWindow::screenSize().width(), kRowHeight);
    layoutSubviews();
}

// Neither sizes nor arranges the row. The constructor that builds on it must do so once its own
// parts exist, since layoutSubviews would otherwise meet null pointers, and a virtual call from
// here would not reach a subclass's override.
QZ_NewHomeSchoolAddressInfoPageDetailTableViewCell::QZ_NewHomeSchoolAddressInfoPageDetailTableViewCell(AddressLayout,
                                                                                                       QWidget *parent)
    : QZ_TapRow(parent),
      mIcon(Parts::image(this)),
      mTitle(Parts::label(this, 14)),
      mArrow(Parts::image(this, QStringLiteral("qzhs_rightarrow"))),
      mLine(Parts::line(this))
{
    mIcon->setObjectName(QStringLiteral("iconImageView"));
    mTitle->setObjectName(QStringLiteral("titleLabel"));
    mArrow->setObjectName(QStringLiteral("arrowImageView"));
    mLine->setObjectName(QStringLiteral("separateLineImageView"));
}

void QZ_NewHomeSchoolAddressInfoPageDetailTableViewCell::layoutSubviews()
{
    const int screenWidth = QZ_KeyWindow::screenSize().width();
    // The icon sits on half points: rounded to the pixel grid.
    mIcon->setGeometry(5, 7, 37, 37);
    // A title longer than Chinese's four characters ("Home label") keeps to one line: the field
    // moves right for it, as far as a third of the row.
    const int titleWidth = std::clamp(qCeil(QFontMetricsF(mTitle->font()).horizontalAdvance(mTitle->text())), 56, 84);
    mTitle->setGeometry(mIcon->geometry().right() + 1 + 10, 0, titleWidth, kRowHeight);
    const QRect content(mTitle->geometry().right() + 1 + 10, 0, 150, kRowHeight);
    // Field and sub label share one rectangle, so the page has to hide whichever it does not use.
    mField->setGeometry(content);
    mSub->setGeometry(content);
    mArrow->setGeometry(screenWidth - 44, 13, 24, 24);
    mLine->setGeometry(110, 49, screenWidth - 110, 1);
}

void QZ_NewHomeSchoolAddressInfoPageDetailTableViewCell::setTitle(const QString &title)
{
    mTitle->setText(title);
    // The title's width is measured from its text, so a new text needs a new arrangement; setting
    // the label directly would leave the old width.
    layoutSubviews();
}

void QZ_NewHomeSchoolAddressInfoPageDetailTableViewCell::textFieldEditChanged()
{
    // The cast finds the interface through Q_DECLARE_INTERFACE, and gives null for a delegate that
    // was never set, has been destroyed or does not implement it.
    auto *delegate = qobject_cast<NewHomeSchoolAddressInfoPageDetailCellDelegate *>(mDelegate.data());
    if (!delegate)
        return;
    // Cut first, so that the delegate reads the shortened text from the field.
    QZ_CommonViewMethod::limitInputWithField(kMaxInput, mField);
    delegate->addressInfoPageDetailCellTextFieldEditChanged(mField);
}

void QZ_NewHomeSchoolAddressInfoPageDetailTableViewCell::resizeEvent(QResizeEvent *event)
{
    QZ_TapRow::resizeEvent(event);
    layoutSubviews();
}
