#include "QZ_ScreenFactoryTable.h"

QZ_ScreenFactoryTable &QZ_ScreenFactoryTable::shared()
{
    static QZ_ScreenFactoryTable table;
    return table;
}

void QZ_ScreenFactoryTable::registerFunctionScreen(int functionId, FunctionFactory factory)
{
    if (factory)
        mFunctions.insert(functionId, std::move(factory));
    else
        mFunctions.remove(functionId);
}

QZ_BaseViewController *QZ_ScreenFactoryTable::createFunctionScreen(int functionId,
                                                                   const QVariantMap &currentDevice) const
{
    const auto it = mFunctions.constFind(functionId);
    return it == mFunctions.constEnd() ? nullptr : (*it)(currentDevice);
}

void QZ_ScreenFactoryTable::clear()
{
    mFunctions.clear();
    mLogin = nullptr;
    mWebPage = nullptr;
}
