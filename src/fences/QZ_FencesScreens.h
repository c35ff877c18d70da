#pragma once

// The fence screen: function 13 and by name ("QZ_AreaAlertViewController"), on the current watch;
// the saved places: function 11 and by name ("QZ_ArrivalMarkViewController"); the place picker by
// name ("QZ_ArrivalMarkLocationViewController"); the WiFi correction by name
// ("QZ_WiFiLocModifyViewController").
class QZ_FencesScreens {
public:
    static void registerScreens();
};
