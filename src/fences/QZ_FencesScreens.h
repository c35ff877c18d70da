#pragma once

// The fence screen: function 13 and by name ("QZ_AreaAlertViewController"), on the current watch.
class QZ_FencesScreens {
public:
    static void registerScreens();
};
