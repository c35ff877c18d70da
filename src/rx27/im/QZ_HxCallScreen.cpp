/*
 * Keeps the one factory in a function's static, so it is constructed whenever setFactory or create
 * first runs; setting an empty Factory makes create return nullptr again.
 */
#include "QZ_HxCallScreen.h"

namespace {
QZ_HxCallScreen::Factory &callScreenFactory()
{
    static QZ_HxCallScreen::Factory given;
    return given;
}
} // namespace

void QZ_HxCallScreen::setFactory(Factory factory)
{
    callScreenFactory() = std::move(factory);
}

QZ_HxCallScreen *QZ_HxCallScreen::create(const QZ_ImCall &call, bool isCaller, const QString &status)
{
    return callScreenFactory() ? callScreenFactory()(call, isCaller, status) : nullptr;
}
