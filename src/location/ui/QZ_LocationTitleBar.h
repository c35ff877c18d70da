#pragma once

#include <QWidget>

class QPushButton;

// The live location screen's own bar across the top of its map, in the navigation bar's place,
// height and title look: back, the title centred as the navigation bar centres titles, and more.
class QZ_LocationTitleBar : public QWidget {
    Q_OBJECT
public:
    QZ_LocationTitleBar(const QSize &size, const QString &title, QWidget *parent);

    QPushButton *backButton() const { return mBack; }
    QPushButton *moreButton() const { return mMore; }

signals:
    void backTapped();
    void moreTapped();

private:
    QPushButton *mBack;
    QPushButton *mMore;
};
