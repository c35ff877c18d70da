/*
 * Gives the screen factory table a builder for web pages. The builder copies the request into a
 * new screen before returning it, because the screen reads these values when it loads.
 */
#include "QZ_WebScreens.h"

#include "QZ_NewsWebHost.h"
#include "QZ_ScreenFactoryTable.h"
#include "QZ_WebViewController.h"

void QZ_WebScreens::registerScreens()
{
    QZ_ScreenFactoryTable::shared().registerWebPage([](const QZ_WebPage &page) {
        auto *screen = new QZ_WebViewController;
        // A given address wins; the news page name is turned into an address only when the address
        // is empty.
        screen->setMWebUrl(page.url.isEmpty() && !page.newsPage.isEmpty() ? QZ_NewsWebHost::pageUrl(page.newsPage)
                                                                          : page.url);
        screen->setMWebTitle(page.title);
        screen->setMShowType(page.showType);
        screen->setMLocalFile(page.localFile);
        return screen;
    });
}
