/*
 * Builds a white row of the given size, filled by one borderless icon button, and lays it out once
 * at construction.
 */
#include "QZ_AddBtnTableViewCell.h"

#include "QZ_ViewStyle.h"

#include <QIcon>
#include <QPushButton>

QZ_AddBtnTableViewCell::QZ_AddBtnTableViewCell(const QSize &contentSize, QWidget *parent)
    : QWidget(parent), mAddBtn_(new QPushButton(this))
{
    setObjectName(QStringLiteral("QZ_AddBtnTableViewCell"));
    // A plain child QWidget does not fill its background by itself; the white set below shows only
    // with this on.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    resize(contentSize);

    mAddBtn_->setObjectName(QStringLiteral("mAddBtn"));
    const QPixmap image = QZ_ViewStyle::image(QStringLiteral("qzset_addbtn.png"));
    mAddBtn_->setIcon(QIcon(image));
    // Without this the button would hold the image to the style's default icon size.
    mAddBtn_->setIconSize(image.size());
    mAddBtn_->setFocusPolicy(Qt::NoFocus);
    mAddBtn_->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    // As the content measures at creation: 5 points in from each side, full height.
    mAddBtn_->setGeometry(5, 0, contentSize.width() - 10, contentSize.height());
}
