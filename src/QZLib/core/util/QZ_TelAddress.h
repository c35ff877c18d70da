#pragma once

#include <QString>
#include <QUrl>

// The dialler address of a watch's number. Only a text shaped like a phone number (an optional
// leading "+", then 3 to 20 digits, with blanks or "-" between them) gives an address, built from
// the digits alone, so a stored number can never carry another scheme or parameters into it.
class QZ_TelAddress {
public:
    // An invalid URL when the text is not a phone number.
    static QUrl fromPhoneNumber(const QString &number);
};
