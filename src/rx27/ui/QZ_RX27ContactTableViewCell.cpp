/*
 * Extends the friend row with a delete button and a type icon, both placed once from the size
 * given to the constructor. The row holds no contact data: its user calls showName and showType
 * for each fill and decides whether the button shows. Since a row may be refilled for another
 * entry, both methods also clear what the last fill left.
 */
#include "QZ_RX27ContactTableViewCell.h"

#include "QZ_AppColors.h"
#include "QZ_PeerText.h"
#include "QZ_SwipeDeleteRow.h"
#include "QZ_ViewStyle.h"

#include <QLabel>
#include <QPushButton>

QZ_RX27ContactTableViewCell::QZ_RX27ContactTableViewCell(const QSize &contentSize, QWidget *parent)
    : QZ_BlueBuddyTableViewCell(contentSize, parent), mDeleteBtn_(new QPushButton(this)), mTypeImgview_(new QLabel(this))
{
    setObjectName(QStringLiteral("QZ_RX27ContactTableViewCell"));
    // These lists delete with their own button: the friend row's swipe offers nothing.
    swipe()->setDeletable([] { return false; });
    mDeleteBtn_->setObjectName(QStringLiteral("mDeleteBtn"));
    // The icon is placed from the button's left edge, so this comes first: in a row 320 wide the
    // button starts at 270 and the icon at 247.
    mDeleteBtn_->setGeometry(contentSize.width() - kDeleteSide, 0, kDeleteSide, kDeleteSide);
    mDeleteBtn_->setFlat(true);
    mDeleteBtn_->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    mDeleteBtn_->setIcon(QZ_ViewStyle::image(QStringLiteral("qz_close.png")));
    // Stays hidden until the row's user shows it.
    mDeleteBtn_->hide();
    mTypeImgview_->setObjectName(QStringLiteral("mTypeImgview"));
    mTypeImgview_->setGeometry(mDeleteBtn_->x() - kTypeSide, contentSize.height() / 2 - 10, kTypeSide, kTypeSide);
    mTypeImgview_->setScaledContents(true);
    // A click on the icon passes through to the row and counts as a tap on it.
    mTypeImgview_->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void QZ_RX27ContactTableViewCell::showName(const QString &name, const QString &nameText, const QZ_RX27Id &id)
{
    if (name.isEmpty()) {
        mNicknameLabel()->clear();
        mAbnameLabel()->clear();
        setBadgeColor(Qt::transparent);
        return;
    }
    mNicknameLabel()->setText(QZ_PeerText::forRow(nameText));
    // The badge letter comes from the bare name, while the label shows nameText, which may hold
    // more, such as the phone number.
    mAbnameLabel()->setText(badgeLetterOf(name));
    setBadgeColor(badgeColorOf(id));
}

void QZ_RX27ContactTableViewCell::showType(int relationshipType)
{
    static const char *const icons[] = {"qz_rx27_fntype_app.png", "qz_rx27_fntype_friend.png", "qz_rx27_fntype_phone.png"};
    // Keeps the index into the three icons within 0 to 2.
    if (relationshipType < 1 || relationshipType > 3) {
        mTypeImgview_->clear();
        return;
    }
    mTypeImgview_->setPixmap(QZ_ViewStyle::image(QString::fromLatin1(icons[relationshipType - 1])));
}

QColor QZ_RX27ContactTableViewCell::badgeColorOf(const QZ_RX27Id &id)
{
    const qint64 number = id.integer().value_or(0);
    // The remainder first: the smallest id has no positive twin.
    const qint64 digit = number % 10;
    // An id of -37 leaves -7, then 7, and 7 % 4 picks colour 3; 128 leaves 8 and picks colour 0.
    return QZ_AppColors::kBadgeColours[(digit < 0 ? -digit : digit) % 4];
}
