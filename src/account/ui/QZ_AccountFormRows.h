#pragma once

#include <QString>

class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QVBoxLayout;
class QWidget;

// The rows of the account input screens (registration, password reset): a caption written with a
// colon before its field, and the grey separator under each row. The widgets belong to the screen.
class QZ_AccountFormRows {
public:
    static constexpr int kTitleWidth = 112;
    static constexpr int kCaptionGap = 10;

    // Adds the row, returned for what else stands in it; the field is named objectName.
    static QHBoxLayout *addFieldRow(QWidget *screen, QVBoxLayout *layout, const char *caption,
                                    const QString &objectName, QLabel *&title, QLineEdit *&field);
    static QFrame *addSeparator(QWidget *screen, QVBoxLayout *layout, const QString &objectName);
    // The look shared by the screens: white ground, borderless fields, the accent button named buttonName.
    static QString styleSheet(const QString &screenClass, const QString &buttonName);
    // Gives the screen that look and returns the column its rows go in (20-point margins).
    static QVBoxLayout *formLayout(QWidget *screen, const QString &buttonName);
};
