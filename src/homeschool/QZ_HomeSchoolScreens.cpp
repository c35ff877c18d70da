#include "QZ_HomeSchoolScreens.h"

#include "QZ_NewHomeSchoolManager.h"

void QZ_HomeSchoolScreens::registerScreens()
{
    QZ_NewHomeSchoolManager::install();
}

void QZ_HomeSchoolScreens::unregisterScreens()
{
    QZ_NewHomeSchoolManager::destroyShareManager();
}
