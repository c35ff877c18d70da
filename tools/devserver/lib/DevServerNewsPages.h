#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QHttpServer;

// The information pages of the news web host ("/news/<page>"), all written for the simulator:
// the agreement, announcements, location help, instructions, two partner pages, and test pages
// that probe what a page may do (links, no title, file and script-bridge probes, a blank target,
// a redirect to file:, position, an alert, a flood of alerts, a link under the bottom strip). A browser that asks for
// English first ("Accept-Language") gets the English edition of a page where one is written. Every
// request is recorded by path.
class DevServerNewsPages {
public:
    static constexpr char kPrefix[] = "/news/";

    // Pages of other features on the same host, asked for a name this list does not hold (in
    // English when the browser asks for it).
    using PageSource = std::function<std::optional<QByteArray>(const QString &name, bool english)>;

    void registerRoutes(QHttpServer &server);
    void setMorePages(PageSource source) { mMorePages = std::move(source); }
    QStringList requests() const { return mRequests; }
    void clearRequests() { mRequests.clear(); }

private:
    QHash<QString, QByteArray> mPages;
    QHash<QString, QByteArray> mEnglishPages;
    QStringList mRequests;
    PageSource mMorePages;
};
