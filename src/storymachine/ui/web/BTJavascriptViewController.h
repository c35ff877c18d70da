#pragma once

#include "BTWebViewController.h"

#include <QString>

// A module page screen that is its own bridge delegate: it takes every handler call and does
// nothing with it. It also carries the module store's pay-result observers, the in-app text
// message and trade numbers, none of which the application uses.
class BTJavascriptViewController : public BTWebViewController {
    Q_OBJECT
public:
    enum class MessageComposeResult { Cancelled, Sent, Failed };
    static constexpr int kTradeNoLength = 15;

    explicit BTJavascriptViewController(QWidget *parent = nullptr);
    ~BTJavascriptViewController() override;

    void init() override;

    QString aliPayJSCallBack() const { return mAliPayJSCallBack; }
    void setAliPayJSCallBack(const QString &callBack) { mAliPayJSCallBack = callBack; }

    std::optional<bool> javascriptBridgeDidCallBackWithJson(const QVariant &data) override;
    std::optional<bool> javascriptBridgeDidCallBackForStatics(const QVariant &data) override;
    std::optional<bool> voviveviJavascriptBridgeDidCallBack(const QVariant &data, Response response) override;

    void backDidClicked() override;
    void wxRespCallBack() {}
    void aliPayRespCallBack() {}
    void shareApplicationToSMSWithContent(const QString &text);
    void messageComposeViewControllerDidFinishWithResult(MessageComposeResult result);
    static QString generateTradeNO();

protected:
    void viewWillAppear() override;

private:
    QString mAliPayJSCallBack;
};
