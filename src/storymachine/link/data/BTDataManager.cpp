/*
 * Creates, hands out and destroys the one BTDataManager, which shared() owns.
 */
#include "BTDataManager.h"

namespace {
std::unique_ptr<BTDataManager> &shared()
{
    static std::unique_ptr<BTDataManager> instance;
    return instance;
}
} // namespace

BTDataManager &BTDataManager::shareInstance()
{
    std::unique_ptr<BTDataManager> &instance = shared();
    if (!instance)
        instance.reset(new BTDataManager);
    return *instance;
}

// References from shareInstance() dangle after this; the next shareInstance() makes a new, empty
// manager.
void BTDataManager::destroyInstance()
{
    shared().reset();
}

QVariantList &BTDataManager::regions()
{
    if (!mRegions)
        mRegions.emplace();
    return *mRegions;
}
