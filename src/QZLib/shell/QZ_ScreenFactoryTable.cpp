/*
 * Stores factories by function id and by name and builds a screen only when asked for one. A
 * caller asks guardAllows first and createFunctionScreen second, since the latter does not consult
 * the guard. The table keeps no pointer to a screen it has built. The page request for the user
 * agreement is also put together here.
 */
#include "QZ_ScreenFactoryTable.h"

#include "QZ_Localizable.h"
#include "QZ_SystemConfig.h"

QZ_WebPage QZ_WebPage::userAgreement()
{
    QZ_WebPage page;
    page.title = QZ_Localizable::text("用户协议");
    // Either localFile or newsPage is set, not both, and url stays empty in both cases.
    if (QZ_SystemConfig::shareSystemConfig()->isOverseaType())
        page.localFile = agreementText();
    else
        page.newsPage = QStringLiteral("user_protocol.html");
    return page;
}

QString QZ_WebPage::agreementText()
{
    // Only the exact code "en" selects the English text; every other language gets the Chinese
    // one.
    return QZ_Localizable::currentLanguage() == QLatin1String("en") ? QStringLiteral("protocol_en.txt")
                                                                    : QStringLiteral("protocol_zh.txt");
}

QZ_ScreenFactoryTable &QZ_ScreenFactoryTable::shared()
{
    static QZ_ScreenFactoryTable table;
    return table;
}

void QZ_ScreenFactoryTable::registerFunctionScreen(FunctionScreen screen)
{
    // A later registration for the same id replaces the earlier one. Because only entries with a
    // factory are stored, createFunctionScreen can call the factory without testing it.
    if (screen.factory)
        mFunctions.insert(screen.id, std::move(screen));
    else
        mFunctions.remove(screen.id);
}

bool QZ_ScreenFactoryTable::guardAllows(QZ_FunctionId id, const QVariantMap &currentDevice) const
{
    const auto it = mFunctions.constFind(id);
    if (it == mFunctions.constEnd())
        return false;
    return !it->guard || it->guard(currentDevice);
}

QZ_BaseViewController *QZ_ScreenFactoryTable::createFunctionScreen(QZ_FunctionId id,
                                                                   const QVariantMap &currentDevice) const
{
    const auto it = mFunctions.constFind(id);
    return it == mFunctions.constEnd() ? nullptr : it->factory(currentDevice);
}

void QZ_ScreenFactoryTable::registerNamedScreen(const QString &name, NamedFactory factory)
{
    if (factory)
        mNamed.insert(name, std::move(factory));
    else
        mNamed.remove(name);
}

QZ_BaseViewController *QZ_ScreenFactoryTable::createNamedScreen(const QString &name, const QVariantMap &args) const
{
    const auto it = mNamed.constFind(name);
    return it == mNamed.constEnd() ? nullptr : (*it)(args);
}

// The login and web page slots are emptied too, so their create functions return nullptr until
// something is registered again.
void QZ_ScreenFactoryTable::clear()
{
    mFunctions.clear();
    mNamed.clear();
    mLogin = nullptr;
    mWebPage = nullptr;
}
