#pragma once

#include "QZTest.h"
#include "HomeSchoolPagesFixture.h"
#include "QZ_ArrivalMarkLocationViewController.h"
#include "QZ_FencesScreens.h"
#include "QZ_MapView.h"
#include "QZ_NewHomeSchoolMainPageTableViewCell.h"
#include "QZ_RecordingGeocoder.h"
#include "QZ_ScriptedCurrentWifi.h"
#include "QZ_SystemConfig.h"

#include <QPushButton>

// The home-school place pages of the demo guardian's vq71, reached from the main page as a
// guardian reaches them, against the simulated server: the geocoding service and the phone's
// WiFi answered by the test, the real map picker between.
struct HomeSchoolPlacesFixture {
    HomeSchoolPagesFixture p;
    HomeSchoolFixture &f = p.f;
    QZ_RecordingGeocoder geocoder;
    QZ_ScriptedCurrentWifi wifi;

    void setUp()
    {
        f.setUp();
        geocoder.clear();
        QZ_Geocoder::install(&geocoder);
        wifi.leave();
        wifi.clearQuestions();
        QZ_CurrentWifi::install(&wifi);
        QZ_FencesScreens::registerScreens();
    }
    void tearDown()
    {
        p.close();
        f.tearDown();
    }

    // Logged in with the map service of the type, the main page up on the vq71.
    QZ_NewHomeSchoolMainPageViewController *openMainPage(int mapType = QZ_SystemConfig::kMapTypeAMap)
    {
        if (!f.logIn())
            return nullptr;
        QZ_SystemConfig::shareSystemConfig()->setMapType(mapType);
        return p.openMainPage();
    }
    // The screen the main page's row opens: 0 the homes, 1 the school.
    template <typename Screen>
    Screen *openFromRow(int row, int mapType = QZ_SystemConfig::kMapTypeAMap)
    {
        QZ_NewHomeSchoolMainPageViewController *main = openMainPage(mapType);
        if (!main)
            return nullptr;
        geocoder.clear();
        p.tap(main->homeSchoolRow(row));
        return top<Screen>();
    }
    template <typename Screen>
    Screen *top() const
    {
        return qobject_cast<Screen *>(p.top());
    }
    bool waitForTop(QWidget *screen) const
    {
        return QTest::qWaitFor([this, screen] { return p.top() == screen; }, QZTest::kEventMsecs);
    }

    // The nearby searches asked so far.
    QList<int> nearbyCalls() const
    {
        QList<int> calls;
        for (int i = 0; i < geocoder.calls().size(); ++i)
            if (geocoder.calls().at(i).kind == QLatin1String("searchNearby"))
                calls << i;
        return calls;
    }
    void answerNearby(int call, const QList<QZ_PlaceSuggestion> &places)
    {
        geocoder.answerSuggestions(call, places);
        QCoreApplication::processEvents();
    }
    static QZ_PlaceSuggestion place(const QString &name, std::optional<QGeoCoordinate> at)
    {
        QZ_PlaceSuggestion found;
        found.name = name;
        found.location = at;
        return found;
    }

    // The picker on top, its centre's address answered, saved by its button.
    bool pickHere(const QString &address)
    {
        auto *picker = top<QZ_ArrivalMarkLocationViewController>();
        if (!picker)
            return false;
        int last = -1;
        for (int i = 0; i < geocoder.calls().size(); ++i)
            if (geocoder.calls().at(i).kind == QLatin1String("reverseGeocode"))
                last = i;
        if (last >= 0)
            geocoder.answerPlace(last, QZ_PlaceDetails{geocoder.calls().at(last).point, address});
        p.tap(picker->saveButton());
        return QTest::qWaitFor([this, picker] { return p.top() != picker; }, QZTest::kEventMsecs);
    }
    static QGeoCoordinate centreOf(QZ_ArrivalMarkLocationViewController *picker) { return picker->mapView()->camera().target; }
};
