/*
 * Lays out a friend row once, from the size given to the constructor: badge, name and separator.
 * The constructor leaves both labels without text. badgeLetterOf only computes the badge's text,
 * so putting it into the label is a separate step.
 */
#include "QZ_BlueBuddyTableViewCell.h"

#include "QZ_AppColors.h"
#include "QZ_SwipeDeleteRow.h"
#include "QZ_ViewStyle.h"

#include <QLabel>
#include <QTextBoundaryFinder>

QZ_BlueBuddyTableViewCell::QZ_BlueBuddyTableViewCell(const QSize &contentSize, QWidget *parent)
    : QZ_TapRow(parent), mAbnameLabel_(new QLabel(this)), mNicknameLabel_(new QLabel(this)), mSwipe(new QZ_SwipeDeleteRow(this, {}))
{
    setObjectName(QStringLiteral("QZ_BlueBuddyTableViewCell"));
    resize(contentSize);
    // For a 44-high row the side is 22: the badge sits at (10, 11) and the name starts at 42, 10
    // clear of it.
    const int side = contentSize.height() / 2;
    mAbnameLabel_->setObjectName(QStringLiteral("mAbnameLabel"));
    mAbnameLabel_->setGeometry(10, (contentSize.height() - side) / 2, side, side);
    mAbnameLabel_->setAlignment(Qt::AlignCenter);
    mAbnameLabel_->setFont(QZ_ViewStyle::systemFont(12));
    setBadgeColor(QZ_AppColors::kActionBlue);
    mNicknameLabel_->setObjectName(QStringLiteral("mNicknameLabel"));
    mNicknameLabel_->setGeometry(side + 20, 5, 200, contentSize.height() - 10);
    mNicknameLabel_->setFont(QZ_ViewStyle::systemFont(14));
    mNicknameLabel_->setStyleSheet(QStringLiteral("color: %1; background: transparent;")
        .arg(QZ_AppColors::kBodyText.name()));
    // The separator starts where the name does.
    auto *separator = new QWidget(this);
    separator->setGeometry(mNicknameLabel_->x(), contentSize.height() - 1, contentSize.width() - mNicknameLabel_->x(), 1);
    separator->setAttribute(Qt::WA_StyledBackground);
    separator->setStyleSheet(QStringLiteral("background: rgb(200, 199, 204);"));
}

void QZ_BlueBuddyTableViewCell::setBadgeColor(const QColor &color)
{
    mBadgeColor = color;
    // The radius is half the label's width (22 gives 11, a full circle), so the label's geometry
    // must be set before this runs.
    mAbnameLabel_->setStyleSheet(QStringLiteral("color: white; background: %1; border-radius: %2px;")
                                     .arg(color.name())
                                     .arg(mAbnameLabel_->width() / 2));
}

QString QZ_BlueBuddyTableViewCell::badgeLetterOf(const QString &name)
{
    if (name.isEmpty())
        return {};
    // Grapheme boundaries keep surrogate pairs and combining marks whole, which plain indexing
    // would split.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, name);
    finder.toEnd();
    const qsizetype end = finder.position();
    const qsizetype start = finder.toPreviousBoundary();
    // For "小刚" the end is 2 and the start 1, which leaves "刚".
    const QString last = start < 0 ? name : name.mid(start, end - start);
    // A Chinese name shows its last character ("刚" of "小刚"); a name in letters that have a
    // capital ("Task", "Zoë") its capital initial, as a reader of that script expects.
    if (last.front().isLetter() && last.front().toUpper() != last.front().toLower()) {
        // Only the last character decides this branch: "Zoë" ends in a cased letter, so the first
        // grapheme "Z" is returned.
        finder.toStart();
        const qsizetype firstEnd = finder.toNextBoundary();
        return name.left(firstEnd < 0 ? name.size() : firstEnd).toUpper();
    }
    // Digits, symbols and emoji also come this way: "Tom2" gives "2".
    return last;
}
