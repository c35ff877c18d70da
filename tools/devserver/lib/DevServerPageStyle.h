#pragma once

#include <QByteArray>
#include <QString>

class QHttpServerRequest;

// The look the simulator's web pages share (news, discovery, partner, insurance, complaint pages):
// a coloured title band, white cards on a light ground, phone-sized type. Bodies are HTML the
// caller has escaped.
class DevServerPageStyle {
public:
    // A browser that puts English first ("Accept-Language") is served a page's English edition.
    static bool asksEnglish(const QHttpServerRequest &request);
    // A whole page; a null title writes no <title> (a page without one), an empty band none.
    static QByteArray page(const QString &title, const QString &body, const QString &script = {});
    // The coloured band at the top with a heading and an optional line under it.
    static QString band(const QString &heading, const QString &subline = {});
    static QString card(const QString &content);
};
