/*
 * Carries named calls with JSON data between native code and the page's scripts over a
 * QWebChannel. The constructor installs a script that gives the page a bridge object, and early
 * calls wait on both sides. The page holds its calls until the channel is open. Native calls wait
 * in mWaiting until the page registers a handler of that name. A new document announces itself
 * with hello before sending its registrations, and this order keeps the set of names in step with
 * the page.
 */
#include "QZ_WebEngineBridge.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

namespace {
QString toJson(const QVariant &data)
{
    // An array around the value lets scalars through; the page takes its only element.
    const QByteArray array = QJsonDocument(QJsonArray{QJsonValue::fromVariant(data)}).toJson(QJsonDocument::Compact);
    // Cuts off the two brackets: 5 becomes "[5]" and then "5". An invalid variant becomes "null",
    // so the page still gets valid JSON.
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

// The page's side. Each call to native code waits for the channel; a page handler gets the data
// and a response callback that goes nowhere (native calls want no answer).
constexpr char kBridgeSide[] = R"JS(
(function () {
    if (window.WebViewJavascriptBridge)
        return;
    var handlers = {};
    var callbacks = {};
    var nextId = 1;
    var native = null;
    var early = [];
    function post(call) {
        if (native)
            call(native);
        else
            early.push(call);
    }
    function parse(json) {
        try { return JSON.parse(json); } catch (e) { return null; }
    }
    function connect(tries) {
        if (typeof qt === 'undefined' || !qt.webChannelTransport) {
            if (tries > 0)
                setTimeout(function () { connect(tries - 1); }, 10);
            return;
        }
        new QWebChannel(qt.webChannelTransport, function (channel) {
            var bridge = channel.objects.qzBridge;
            bridge.deliver.connect(function (name, json) {
                var handler = handlers[name];
                if (handler)
                    handler(parse(json), function () {});
            });
            bridge.respond.connect(function (id, json) {
                var callback = callbacks[id];
                delete callbacks[id];
                if (callback)
                    callback(parse(json));
            });
            bridge.hello();
            native = bridge;
            var waiting = early;
            early = [];
            waiting.forEach(function (call) { call(bridge); });
        });
    }
    window.WebViewJavascriptBridge = {
        callHandler: function (name, data, callback) {
            var id = 0;
            if (typeof callback === 'function') {
                id = nextId++;
                callbacks[id] = callback;
            }
            var json = JSON.stringify(data === undefined ? null : data);
            post(function (bridge) { bridge.receive(String(name), json, id); });
        },
        registerHandler: function (name, handler) {
            handlers[name] = handler;
            post(function (bridge) { bridge.registered(String(name)); });
        }
    };
    connect(500);
})();
)JS";
} // namespace

// The channel belongs to the bridge and the bridge to the page, so they are destroyed together.
QZ_WebEngineBridge::QZ_WebEngineBridge(QWebEnginePage *page) : QObject(page), mChannel(new QWebChannel(this))
{
    // The page's script looks this object up as qzBridge, so the name registered here must match
    // it.
    mChannel->registerObject(QLatin1String(kObjectName), this);
    page->setWebChannel(mChannel, QWebEngineScript::MainWorld);
    QWebEngineScript script;
    script.setName(QStringLiteral("qz-bridge"));
    // Runs before the page's own scripts, which may then use the bridge object straight away. It
    // shares the main world with them and with the channel; in another world they would not see
    // it.
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(false);
    script.setSourceCode(bridgeScript());
    page->scripts().insert(script);
}

QString QZ_WebEngineBridge::bridgeScript()
{
    // QWebChannel's client ships inside its library; kept local to the bridge's function.
    QFile client(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    const QString clientSource = client.open(QIODevice::ReadOnly) ? QString::fromUtf8(client.readAll()) : QString();
    // Passing both texts to one arg call fills the places in a single pass. With two chained
    // calls, a "%2" inside the client's source would be replaced as well.
    return QStringLiteral("(function () {\n%1\n%2\n})();").arg(clientSource, QLatin1String(kBridgeSide));
}

void QZ_WebEngineBridge::hello()
{
    // Handlers live in a document and vanish with it, so names from the previous page must not
    // count for the new one. Calls still waiting are kept for the new page's handlers.
    mRegistered.clear();
}

void QZ_WebEngineBridge::registered(const QString &name)
{
    if (name.isEmpty() || name.size() > 256)
        return;
    mRegistered.insert(name);
    // Calls made before this handler existed are delivered now.
    flush();
}

void QZ_WebEngineBridge::callPageHandler(const QString &name, const QVariant &data)
{
    // The data is turned into JSON at the time of the call. Going through the queue even when the
    // handler is known keeps calls to one name in order.
    mWaiting.append({name, toJson(data)});
    flush();
}

// Delivers the waiting calls whose handler is registered. With A, B, A waiting and only A
// registered, both A calls go out in order and B stays.
void QZ_WebEngineBridge::flush()
{
    for (qsizetype i = 0; i < mWaiting.size();) {
        if (!mRegistered.contains(mWaiting.at(i).first)) {
            ++i;
            continue;
        }
        // Taking an entry moves the next one to index i, so i advances only past entries that
        // stay. The entry leaves the queue before the signal, so a nested flush can't deliver it
        // twice.
        const auto call = mWaiting.takeAt(i);
        emit deliver(call.first, call.second);
    }
}

void QZ_WebEngineBridge::receive(const QString &name, const QString &json, int callbackId)
{
    // UTF-8 needs at least one byte per UTF-16 unit, so the first size test turns away oversized
    // data before the costlier conversion measures the exact bytes.
    if (!mReceiver || name.isEmpty() || json.size() > QZ_WebView::kBridgeDataLimit
        || json.toUtf8().size() > QZ_WebView::kBridgeDataLimit)
        return;
    QJsonParseError error;
    // Wrapping lets a bare value such as 5 parse as "[5]". The size test then refuses empty input,
    // which gives "[]", and "1,2", which gives two elements.
    const QJsonDocument document = QJsonDocument::fromJson(QStringLiteral("[%1]").arg(json).toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isArray() || document.array().size() != 1)
        return;
    QZ_WebBridgeReceiver::Response response;
    // Page ids start at 1, and 0 means the page passed no callback. The response is then left
    // empty, so a receiver must test it before calling.
    if (callbackId > 0) {
        // The receiver may keep the response and answer later: the guarded pointer covers a bridge
        // that is gone by then, and the flag drops a second answer. The page deletes its callback
        // after the first answer too.
        response = [bridge = QPointer<QZ_WebEngineBridge>(this), callbackId, answered = false](const QVariant &data) mutable {
            if (!bridge || answered)
                return;
            answered = true;
            emit bridge->respond(callbackId, toJson(data));
        };
    }
    mReceiver->webViewBridgeCall(name, document.array().first().toVariant(), std::move(response));
}
