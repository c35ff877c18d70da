#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

class QHttpServer;

// The news and discovery tabs' pages and the complaint page, written for the simulator:
// "newList.html" (article links), the articles, "find-.html" and "find-<digits>.html" (the number
// shown, a link for each partner rule of the discovery tab and one for none), the partners' pages
// under "/news/partner/{listen,doctor,health/hezuodisease,health/hezuo}/", and the FAQ host's
// "/faq/complain-mobile.html", which shows the query it got. Every request is recorded by path
// (the complaint page with its query). A browser that asks for English first gets them in English.
class DevServerInfoPages {
public:
    // The news page of this name, for the news host's own routes; none for a name it does not serve.
    std::optional<QByteArray> newsPage(const QString &name, bool english);
    void registerRoutes(QHttpServer &server);
    QStringList requests() const { return mRequests; }

private:
    QStringList mRequests;
};
