#pragma once

#include <QVariantMap>
#include <QWidget>

class QLabel;
class QPushButton;

// The live location info bar: how the shown position was found (icon), the wearer's name with
// the time of the fix, and the address; a tap on the icon asks for the help page, the close
// button asks to hide the bar.
class QZ_LocationInfoBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 70;
    static constexpr int kIconSize = 32;

    explicit QZ_LocationInfoBar(int width, QWidget *parent = nullptr);

    void showContent(const QString &icon, const QString &title, const QString &detail);
    QLabel *mLocTypeIV() const { return mIcon; }
    QLabel *mNotiTitleLb() const { return mTitle; }
    QLabel *mNotiDetailLb() const { return mDetail; }
    QString iconName() const { return mIconName; }
    QPushButton *helpButton() const { return mHelp; }
    QPushButton *closeButton() const { return mClose; }

signals:
    void helpRequested();
    void closeRequested();

private:
    QLabel *mIcon;
    QLabel *mTitle;
    QLabel *mDetail;
    QPushButton *mHelp;
    QPushButton *mClose;
    QString mIconName;
};
