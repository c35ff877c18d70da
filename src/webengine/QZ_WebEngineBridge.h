#pragma once

#include "QZ_WebView.h"

#include <QList>
#include <QObject>
#include <QSet>

class QWebChannel;
class QWebEnginePage;

// The native end of a page's script bridge over QWebChannel: the page script (bridgeScript) calls
// receive() and registered(), and hears deliver() and respond(). Lives while the view does.
class QZ_WebEngineBridge : public QObject {
    Q_OBJECT
public:
    static constexpr char kObjectName[] = "qzBridge";

    explicit QZ_WebEngineBridge(QWebEnginePage *page);
    void setReceiver(QZ_WebBridgeReceiver *receiver) { mReceiver = receiver; }
    void callPageHandler(const QString &name, const QVariant &data);

    // The script put into each new document: QWebChannel's client and the page's bridge object.
    static QString bridgeScript();

public slots:
    // From the page. A new document starts with hello(): it has registered nothing yet.
    void hello();
    void registered(const QString &name);
    void receive(const QString &name, const QString &json, int callbackId);

signals:
    // To the page.
    void deliver(const QString &name, const QString &json);
    void respond(int callbackId, const QString &json);

private:
    void flush();

    QWebChannel *mChannel;
    QZ_WebBridgeReceiver *mReceiver = nullptr;
    QSet<QString> mRegistered;
    QList<QPair<QString, QString>> mWaiting;
};
