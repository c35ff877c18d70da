#pragma once

#include <QList>
#include <QPair>
#include <QScrollArea>
#include <QString>
#include <functional>

class QPushButton;

// The home tab's strip of device tabs inside its holder: 51 points a tab (a 50-point button and a
// 1-point gap) with a separator after each, right-aligned while the tabs need less than the
// holder's width, else scrolling. One button is the selected one; the first starts selected.
class QZ_DeviceTabStrip : public QScrollArea {
    Q_OBJECT
public:
    static constexpr int kTabWidth = 51;
    static constexpr int kButtonWidth = 50;
    static constexpr int kFirstTag = 200;
    // Normal and selected picture names.
    using Icons = QPair<QString, QString>;

    // Fills the holder (or the right part of it, see above) with one button per entry's icons.
    QZ_DeviceTabStrip(QWidget *holder, const QList<Icons> &icons, std::function<void(QPushButton *)> onSelect);

    QList<QPushButton *> buttons() const { return mButtons; }
    QPushButton *selectedButton() const { return mSelected; }
    // Moves the selection to the button (the previous one is deselected) and, when the strip
    // scrolls, brings the button fully into view.
    void selectButton(QPushButton *button);
    void setIcons(int index, const Icons &icons);
    // The picture name a button shows now.
    static QString shownIcon(const QPushButton *button);

private:
    void applyIcon(QPushButton *button);

    QList<QPushButton *> mButtons;
    QPushButton *mSelected = nullptr;
};
