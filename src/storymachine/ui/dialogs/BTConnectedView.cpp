/*
 * Places four still pictures once, in the constructor, centred vertically in the given frame. It
 * keeps no state and does not lay them out again if the widget is resized later.
 */
#include "BTConnectedView.h"

#include "BundleUtil.h"

#include <QLabel>

BTConnectedView::BTConnectedView(const QRect &frame, QWidget *parent) : QWidget(parent)
{
    setGeometry(frame);
    const int w = frame.width();
    const int h = frame.height();
    // The order is the stacking order, as later siblings lie on top: the check mark must follow
    // the line. In a 260 by 100 frame the line starts at (95, 48) and the mark at (118, 38).
    const struct {
        const char *name;
        QRect frame;
    } pictures[] = {
        {"hardware_conn_vedeveve_icon_blue.png", QRect(w - 70, (h - 57) / 2, 40, 57)},
        {"hardware_conn_phone_icon_blue.png", QRect(30, (h - 51) / 2, 31, 51)},
        {"hardware_conn_line_blue.png", QRect((w - 69) / 2, (h - 3) / 2, 69, 3)},
        {"hardware_conn_success_blue.png", QRect((w - 23) / 2, (h - 23) / 2, 23, 23)},
    };
    for (const auto &picture : pictures) {
        auto *label = new QLabel(this);
        label->setGeometry(picture.frame);
        label->setScaledContents(true);
        label->setPixmap(BundleUtil::imageFromBundleImageNamed(QString::fromLatin1(picture.name)));
    }
}
