#pragma once

#include <QString>
#include <QUrl>

// The address a page screen loads, from what its opener gave: an address without a scheme gets
// "http://" (the test ignores case, so "HTTPS://x" stays https), characters that may not stand in
// a URL are percent-escaped as UTF-8 once (escapes already there are kept), and only an http or
// https address with a host is loaded: any other scheme (file:, javascript:, data: …) or a broken
// address gives an invalid URL and a reason.
class QZ_WebAddress {
public:
    static QUrl pageUrl(const QString &address, QString *refusal = nullptr);
};
