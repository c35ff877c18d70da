/*
 * Maps each tour's short name to the function that builds it, in one fixed table whose order is
 * the running order. The choice by name and the listing of names both walk that table, so neither
 * can drift from it. No tour is built here: an entry holds a function that makes its tour once it
 * is called with a stage. Some tours change the state that later ones meet, a logout for instance,
 * so moving a line can change more than the order of the pictures.
 */
#include "QZ_DemoTourList.h"

#include "QZ_AccompanyDemo.h"
#include "QZ_ActivityDemo.h"
#include "QZ_AlbumStoriesDemo.h"
#include "QZ_ArrivalMarkReminderDemo.h"
#include "QZ_ChatComposingDemo.h"
#include "QZ_ChatScreenDemo.h"
#include "QZ_FamilyNumbersDemo.h"
#include "QZ_FenceDemo.h"
#include "QZ_FirmwareCurrentDemo.h"
#include "QZ_FirmwareUpdateDemo.h"
#include "QZ_FreezeGameDemo.h"
#include "QZ_GuideStoryListDemo.h"
#include "QZ_HomeSchoolDemo.h"
#include "QZ_HomeSchoolPagesDemo.h"
#include "QZ_HomeSchoolPlacesDemo.h"
#include "QZ_HomeSchoolReminderDemo.h"
#include "QZ_InfoPagesDemo.h"
#include "QZ_InsuranceDemo.h"
#include "QZ_KickOutDemo.h"
#include "QZ_ListeningDemo.h"
#include "QZ_LiveLocationDemo.h"
#include "QZ_MapDemo.h"
#include "QZ_MembersFeeWishesDemo.h"
#include "QZ_MineTabDemo.h"
#include "QZ_NetworkLostDemo.h"
#include "QZ_PhoneBookDemo.h"
#include "QZ_PlacesDemo.h"
#include "QZ_QrCodeDemo.h"
#include "QZ_RadishSquatDemo.h"
#include "QZ_SecondFamilyCallDemo.h"
#include "QZ_SecondFamilyContactsPlansDemo.h"
#include "QZ_SecondFamilyDemo.h"
#include "QZ_SecondFamilyHabitsDemo.h"
#include "QZ_SecondFamilyRelationsDemo.h"
#include "QZ_SecondFamilyUsageDemo.h"
#include "QZ_SettingsDemo.h"
#include "QZ_StoryGuideDemo.h"
#include "QZ_StoryPanelDemo.h"
#include "QZ_StorySaleDemo.h"
#include "QZ_StoryToyDemo.h"
#include "QZ_VoiceChatDemo.h"
#include "QZ_WatchAlarmDemo.h"
#include "QZ_WatchModesDemo.h"
#include "QZ_WatchProfileDemo.h"
#include "QZ_WebPagesDemo.h"

// Returns the same list on every call. The reference matters to callers that take cbegin and cend
// in separate calls, as named does: both iterators have to belong to one list.
const QList<QZ_DemoTourList::Entry> &QZ_DemoTourList::all()
{
    // Built on the first call rather than at program start, so it does not depend on the order in
    // which other static objects are set up. Names should stay unique, since a shared name would
    // select both entries.
    static const QList<Entry> tours{
        {QStringLiteral("voice-chat"), QZ_VoiceChatDemo::tour},
        {QStringLiteral("chat-screen"), QZ_ChatScreenDemo::tour},
        {QStringLiteral("chat-composing"), QZ_ChatComposingDemo::tour},
        {QStringLiteral("listening"), QZ_ListeningDemo::tour},
        {QStringLiteral("web-pages"), QZ_WebPagesDemo::tour},
        {QStringLiteral("map"), QZ_MapDemo::tour},
        {QStringLiteral("settings"), QZ_SettingsDemo::tour},
        {QStringLiteral("activity"), QZ_ActivityDemo::tour},
        {QStringLiteral("watch-modes"), QZ_WatchModesDemo::tour},
        {QStringLiteral("mine-tab"), QZ_MineTabDemo::tour},
        {QStringLiteral("watch-profile"), QZ_WatchProfileDemo::tour},
        {QStringLiteral("live-location"), QZ_LiveLocationDemo::tour},
        {QStringLiteral("qr-code"), QZ_QrCodeDemo::tour},
        {QStringLiteral("info-pages"), QZ_InfoPagesDemo::tour},
        {QStringLiteral("insurance"), QZ_InsuranceDemo::tour},
        {QStringLiteral("family-numbers"), QZ_FamilyNumbersDemo::tour},
        {QStringLiteral("phone-book"), QZ_PhoneBookDemo::tour},
        {QStringLiteral("members-fee-wishes"), QZ_MembersFeeWishesDemo::tour},
        {QStringLiteral("accompany"), QZ_AccompanyDemo::tour},
        {QStringLiteral("fence"), QZ_FenceDemo::tour},
        {QStringLiteral("second-family"), QZ_SecondFamilyDemo::tour},
        {QStringLiteral("home-school"), QZ_HomeSchoolDemo::tour},
        {QStringLiteral("story-toy"), QZ_StoryToyDemo::tour},
        {QStringLiteral("places"), QZ_PlacesDemo::tour},
        {QStringLiteral("firmware-update"), QZ_FirmwareUpdateDemo::tour},
        {QStringLiteral("home-school-reminder"), QZ_HomeSchoolReminderDemo::tour},
        {QStringLiteral("second-family-habits"), QZ_SecondFamilyHabitsDemo::tour},
        {QStringLiteral("story-panel"), QZ_StoryPanelDemo::tour},
        {QStringLiteral("radish-squat"), QZ_RadishSquatDemo::tour},
        {QStringLiteral("freeze-game"), QZ_FreezeGameDemo::tour},
        {QStringLiteral("story-sale"), QZ_StorySaleDemo::tour},
        {QStringLiteral("story-guide"), QZ_StoryGuideDemo::tour},
        {QStringLiteral("guide-story-list"), QZ_GuideStoryListDemo::tour},
        {QStringLiteral("album-stories"), QZ_AlbumStoriesDemo::tour},
        {QStringLiteral("home-school-pages"), QZ_HomeSchoolPagesDemo::tour},
        {QStringLiteral("home-school-places"), QZ_HomeSchoolPlacesDemo::tour},
        {QStringLiteral("arrival-mark-reminder"), QZ_ArrivalMarkReminderDemo::tour},
        {QStringLiteral("second-family-usage"), QZ_SecondFamilyUsageDemo::tour},
        {QStringLiteral("second-family-contacts-plans"), QZ_SecondFamilyContactsPlansDemo::tour},
        {QStringLiteral("second-family-call"), QZ_SecondFamilyCallDemo::tour},
        {QStringLiteral("second-family-relations"), QZ_SecondFamilyRelationsDemo::tour},
        {QStringLiteral("watch-alarm"), QZ_WatchAlarmDemo::tour},
        {QStringLiteral("network-lost"), QZ_NetworkLostDemo::tour},
        // Late: it logs the guardian out, and in again.
        {QStringLiteral("kick-out"), QZ_KickOutDemo::tour},
        // After the firmware update and the kick-out's login again, whose product data name the new
        // version; without them it brings both about itself, a login again among them.
        {QStringLiteral("firmware-current"), QZ_FirmwareCurrentDemo::tour},
    };
    return tours;
}

// Walks the table and not the names, so the result keeps the running order and holds a tour once
// even when it is asked for twice. For "map", "voice-chat" and "nope" it returns voice-chat, then
// map, and adds nope to unknown. An empty list of names chooses nothing, not everything.
QList<QZ_DemoTourList::Entry> QZ_DemoTourList::named(const QStringList &names, QStringList *unknown)
{
    QList<Entry> chosen;
    for (const Entry &entry : all())
        if (names.contains(entry.name))
            chosen << entry;
    // The names without an entry are found from the other side, in the order given and with
    // repeats kept; the match is exact, case included. They are appended to whatever unknown
    // already holds, and it must point to a list whenever a name might not match.
    for (const QString &name : names)
        if (std::none_of(all().cbegin(), all().cend(), [&name](const Entry &entry) { return entry.name == name; }))
            *unknown << name;
    return chosen;
}

// The names come in table order, so a printed list also shows the order in which chosen tours run.
QStringList QZ_DemoTourList::names()
{
    QStringList list;
    for (const Entry &entry : all())
        list << entry.name;
    return list;
}
