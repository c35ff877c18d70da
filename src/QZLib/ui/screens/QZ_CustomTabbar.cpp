/*
 * Draws a row of tab items over a stretched picture and keeps one selected index and one red dot.
 * A click runs through itemClickAction to setMSelectIndex, which checks the matching button,
 * stores the index, emits QZ_CustomTabbar_SelectItem and then hides the dot if it sat on that
 * item. Buttons are tied to indexes by a tag property, kItemTagBase plus the position. Item widths
 * are worked out once, in the constructor, so a bar of another width needs a new object.
 */
#include "QZ_CustomTabbar.h"

#include "QZ_AppColors.h"
#include "QZ_BaseViewController.h"
#include "QZ_LayoutIntent.h"
#include "QZ_KeyWindow.h"
#include "QZ_Localizable.h"
#include "QZ_SystemConfig.h"
#include "QZ_ViewStyle.h"

#include <QIcon>
#include <QPainter>
#include <QPushButton>

namespace {
struct Item {
    const char *imageBase;
    const char *title;
};
// The order is the order on screen, and the constructor picks entries 0 and 3 by position for the
// oversea type, so moving a row changes that choice.
constexpr Item kItems[] = {
    {"qztab_main", "首页"}, {"qztab_news", "资讯"}, {"qztab_faxian", "发现"}, {"qztab_mine", "我的"}};

// An item: the image centred in its upper part and the title centred under it. The images are
// drawn when the item is first painted: a bar under a screen presented at launch is not painted.
class TabItemButton : public QPushButton {
public:
    TabItemButton(const QString &imageBase, const QString &title, QWidget *parent)
        : QPushButton(parent), mImageBase(imageBase), mTitle(title)
    {
        setCheckable(true);
        setFocusPolicy(Qt::NoFocus);
        setAccessibleName(title);
    }
    QString title() const { return mTitle; }

protected:
    // A checkable button would toggle itself on each click. Doing nothing here leaves the checked
    // state to setMSelectIndex alone, so clicking the selected item cannot uncheck it.
    void nextCheckState() override {}
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPixmap image;
        if (isChecked())
            image = QZ_ViewStyle::image(mImageBase + QStringLiteral("_p.png"));
        // Reached for an unchecked item, and also for a checked one whose "_p" picture could not
        // be loaded.
        if (image.isNull())
            image = QZ_ViewStyle::image(mImageBase + QStringLiteral("_n.png"));
        // Picture and 12-point title are centred as one block: a picture 24 high gives (60 - 24 -
        // 12) / 2 = 12, so the title starts at 36.
        const int top = (QZ_CustomTabbar::kItemHeight - image.height() - 12) / 2;
        painter.drawPixmap((width() - image.width()) / 2, top, image);
        painter.setFont(QZ_ViewStyle::systemFont(12));
        painter.setPen(QZ_ViewStyle::accentColor());
        const QSizeF titleSize = QZ_BaseViewController::getStringDrawSizeWithFont(mTitle, painter.font());
        painter.drawText(QRectF((width() - titleSize.width()) / 2, top + image.height(), titleSize.width(),
                                titleSize.height()),
                         Qt::AlignCenter, mTitle);
    }

private:
    QString mImageBase;
    QString mTitle;
};
} // namespace

QZ_CustomTabbar::QZ_CustomTabbar(const QRect &frame, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("QZ_CustomTabbar"));
    setProperty(QZ_LayoutIntent::kOverlayProperty, true); // it rises 11 points over the page above it
    setGeometry(frame);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QZ_AppColors::kHighlightBlue);
    setPalette(palette);

    QList<Item> items(std::begin(kItems), std::end(kItems));
    // Indexes are positions in this shortened list. The tab controller builds its own order from
    // the same isOverseaType test, and the two must stay in step.
    if (QZ_SystemConfig::shareSystemConfig()->isOverseaType())
        items = {kItems[0], kItems[3]};
    mTotalItemCount_ = items.size();
    const float w = float(frame.width()) / float(mTotalItemCount_);
    for (int i = 0; i < items.size(); ++i) {
        auto *button = new TabItemButton(QString::fromLatin1(items.at(i).imageBase),
                                         QZ_Localizable::text(items.at(i).title), this);
        const int tag = kItemTagBase + i;
        button->setObjectName(QStringLiteral("tabItem%1").arg(tag));
        button->setProperty("tag", tag);
        // Both edges are rounded from the exact position, so neighbours meet without gaps: 375
        // wide with four items gives edges 0, 94, 188, 281 and 375.
        const int x = qRound(i * w);
        button->setGeometry(x, frame.height() - kItemHeight, qRound((i + 1) * w) - x, kItemHeight);
        connect(button, &QPushButton::clicked, this, [this, tag] { itemClickAction(tag); });
    }
}

void QZ_CustomTabbar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(rect(), QZ_ViewStyle::image(QStringLiteral("qz_tabbar.png")));
}

void QZ_CustomTabbar::itemClickAction(int tag)
{
    const qint64 index = tag - kItemTagBase;
    if (index != mSelectIndex_)
        setMSelectIndex(index);
}

void QZ_CustomTabbar::setMSelectIndex(qint64 index)
{
    if (index == mSelectIndex_)
        return;
    for (QPushButton *button : findChildren<QPushButton *>(Qt::FindDirectChildrenOnly)) {
        const int tag = button->property("tag").toInt();
        if (tag >= kItemTagBase && tag <= kItemTagBase + 4)
            button->setChecked(tag == index + kItemTagBase);
    }
    // Stored before the signal goes out, so a listener reads the new index and a nested call with
    // the same one returns at once.
    mSelectIndex_ = index;
    emit QZ_CustomTabbar_SelectItem(index);
    if (index == mRedDotItem_ && mRedDotView_)
        mRedDotView_->hide();
}

void QZ_CustomTabbar::createRedDotView()
{
    mRedDotView_ = new QWidget(this);
    mRedDotView_->hide();
    mRedDotView_->setObjectName(QStringLiteral("mRedDotView"));
    mRedDotView_->setGeometry(10, 10, 10, 10);
    mRedDotView_->setAttribute(Qt::WA_StyledBackground);
    mRedDotView_->setStyleSheet(QStringLiteral("background-color: %1; border-radius: 5px;")
        .arg(QZ_AppColors::kNewsDot.name()));
}

void QZ_CustomTabbar::showRedDotInItem(int index)
{
    if (!mRedDotView_)
        createRedDotView();
    if (index < 0 || index >= mTotalItemCount_)
        return;
    mRedDotItem_ = index;
    const float w = float(width()) / float(mTotalItemCount_);
    // Just right of the item's centre: at 375 wide, item 1 gives 93.75 + 46.875 + 5, rounded to
    // 146.
    mRedDotView_->move(qRound(index * w + w * 0.5f + 5), mRedDotView_->y());
    mRedDotView_->show();
    mRedDotView_->raise();
}

bool QZ_CustomTabbar::isRedDotShown() const
{
    // isHidden looks at the dot's own state; isVisible would also be false whenever the bar itself
    // is hidden, and a rebuild at that moment would lose the dot.
    return mRedDotView_ && !mRedDotView_->isHidden();
}
