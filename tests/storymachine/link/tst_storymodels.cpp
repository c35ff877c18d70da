// The story module's models and its list cache: sized picture addresses, the list that refills
// what callers read, the cache's shared object and the fields and classes kept for later screens.

#include "QZTest.h"

#include "BTAccompanyData.h"
#include "BTBusinessData.h"
#include "BTDataManager.h"
#include "BTImagePiexHelper.h"
#include "BTMaSStory.h"
#include "BTMatchData.h"
#include "BTNetAudioData.h"
#include "BTRequestData.h"
#include "CDMachineTypeInfo.h"

#include <functional>

using FieldCheck = std::function<bool()>;
Q_DECLARE_METATYPE(FieldCheck)

namespace {
BTMaSStory listedStory(qint64 id)
{
    BTMaSStory story;
    story.uID = id;
    return story;
}
} // namespace

class TestStoryModels : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { BTDataManager::destroyInstance(); }

    void sizedPictureAddress_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("sized");
        const QString host = QStringLiteral("https://127.0.0.1/guide/logo/101");
        QTest::newRow("type 1 on /0: 0 becomes 110") << 1 << host + "/0" << host + "/110";
        QTest::newRow("type 1 on /: 110 appended") << 1 << host + "/" << host + "/110";
        QTest::newRow("another ending: empty") << 1 << host + "/logo.png" << QString();
        QTest::newRow("an ending of 0 without slash: empty") << 1 << host + "/10" << QString();
        QTest::newRow("/0 alone: unchanged") << 1 << QStringLiteral("/0") << QStringLiteral("/0");
        QTest::newRow("two characters: unchanged") << 4 << QStringLiteral("ab") << QStringLiteral("ab");
        QTest::newRow("empty: unchanged") << 1 << QString() << QString();
        QTest::newRow("type 6 on /0: the same address") << 6 << host + "/0" << host + "/0";
        QTest::newRow("type 0") << 0 << host + "/0" << host + "/580";
        QTest::newRow("type 10") << 10 << host + "/" << host + "/187";
        QTest::newRow("type -1: the base alone") << -1 << host + "/0" << host + "/";
        QTest::newRow("type 11: the base alone") << 11 << host + "/0" << host + "/";
    }
    void sizedPictureAddress()
    {
        QFETCH(int, type);
        QFETCH(QString, base);
        QFETCH(QString, sized);
        QCOMPARE(BTImagePiexHelper::picURLWithType(type, base), sized);
    }

    void filteredResultIsReadAfreshFromTheItems()
    {
        BTListInfo<BTMaSStory> list;
        for (qint64 id : {1, 2, 3})
            list.result().append(listedStory(id));
        list.filteredResult().removeFirst();
        list.filteredResult().append(listedStory(9));
        QList<BTMaSStory> &filtered = list.filteredResult();
        filtered.clear();
        const QList<BTMaSStory> again = list.filteredResult();
        QCOMPARE(again.size(), 3);
        QCOMPARE(again.at(0).uID, qint64(1));
        QCOMPARE(again.at(2).uID, qint64(3));
        QCOMPARE(list.countInDataManager(), qint64(3));
    }

    // Each field the module keeps but never uses, as construction leaves it.
    void fieldsAsConstructed_data()
    {
        QTest::addColumn<FieldCheck>("check");
        static BTListInfo<QVariant> list;
        QTest::newRow("new list: countInDataManager 0") << FieldCheck([] { return list.countInDataManager() == 0; });
        QTest::newRow("new list: countInNet 0") << FieldCheck([] { return list.countInNet == 0; });
        QTest::newRow("new list: delList empty") << FieldCheck([] { return list.delList.isEmpty(); });
        QTest::newRow("new list: play, praise, comment, share 0") << FieldCheck([] {
            return list.totalPlayCount == 0 && list.totalPraiseCount == 0 && list.totalComment == 0 && list.totalShare == 0;
        });
        QTest::newRow("new list: stamp 0") << FieldCheck([] { return list.stamp == 0; });
        QTest::newRow("new list: flags off") << FieldCheck([] { return !list.isNewMessage && !list.isFromMemory && !list.isUseFilter; });

        QTest::newRow("story: empty play data, present") << FieldCheck([] {
            const BTMaSStory story;
            return story.sPlayData.isEmpty() && !story.sPlayData.isNull();
        });
        QTest::newRow("story: URLs unchecked") << FieldCheck([] { return !BTMaSStory().isUrlChecked; });
        QTest::newRow("story: countInNet 0") << FieldCheck([] { return BTMaSStory().countInNet == 0; });
        QTest::newRow("net audio: match audio of no story") << FieldCheck([] {
            const BTNetAudioData audio;
            return audio.audioType == BTNetAudioData::MatchAudio && audio.audioId == 0 && audio.audioUrl.isEmpty();
        });

        QTest::newRow("request data: the command id is not kept") << FieldCheck([] {
            const BTRequestData data(77);
            return data.cid == 0 && data.stamp == 0 && data.request.isEmpty() && data.requestArray.isEmpty();
        });
        QTest::newRow("second guide type: empty") << FieldCheck([] {
            const CDMachineTypeInfo info;
            return info.index == 0 && info.uID == 0 && info.strTypeText.isEmpty();
        });
        QTest::newRow("match data: empty business data") << FieldCheck([] {
            const BTMatchData match;
            return !match.hasHot && match.ID == 0 && match.accompanies.isEmpty() && match.titles.isEmpty()
                   && match.alive == 0;
        });
        QTest::newRow("accompaniment: empty") << FieldCheck([] {
            const BTAccompanyData data;
            return data.lrc.isEmpty() && data.accompany.isEmpty() && data.audio.isEmpty() && data.storyid == 0;
        });

        using M = BTDataManager;
        const auto cache = [](std::function<bool(M &)> check) { return FieldCheck([check] { return check(M::shareInstance()); }); };
        QTest::newRow("cache: no guide list") << cache([](M &m) { return !m.guideList(); });
        QTest::newRow("cache: no album stories") << cache([](M &m) { return m.guideStoriesList().isEmpty(); });
        QTest::newRow("cache: getCurrentAgeID 0") << cache([](M &m) { return m.getCurrentAgeID() == 0; });
        QTest::newRow("cache: setGetCurrentAgeID changes nothing") << cache([](M &m) {
            m.setGetCurrentAgeID(5);
            return m.getCurrentAgeID() == 0;
        });
        QTest::newRow("cache: getCurrentAgeID reads allAgeID") << cache([](M &m) {
            m.setAllAgeID(12);
            return m.getCurrentAgeID() == 12 && m.allAgeID() == 12;
        });
        QTest::newRow("cache: updateBirth changes nothing") << cache([](M &m) {
            M::updateBirth(20180501);
            return m.allAgeID() == 0 && m.getCurrentAgeID() == 0;
        });
        QTest::newRow("cache: bShowReviewUnlockTip off") << cache([](M &m) { return !m.bShowReviewUnlockTip; });
        QTest::newRow("cache: book dictionaries empty") << cache([](M &m) {
            return m.bookStoryDic.isEmpty() && m.bookListDic.isEmpty() && m.oneChosenListDic.isEmpty() && m.oneBookHeaderDic.isEmpty();
        });
        QTest::newRow("cache: homeArrayInfo empty") << cache([](M &m) { return m.homeArrayInfo.countInDataManager() == 0; });
        QTest::newRow("cache: radioDicInfo empty") << cache([](M &m) { return m.radioDicInfo.isEmpty(); });
        QTest::newRow("cache: sotfWareArray none") << cache([](M &m) { return !m.sotfWareArray.has_value(); });
        QTest::newRow("cache: chosenDicInfo empty") << cache([](M &m) { return m.chosenDicInfo.isEmpty(); });
        QTest::newRow("cache: bigCategoryArrayInfo empty") << cache([](M &m) { return m.bigCategoryArrayInfo.result().isEmpty(); });
        QTest::newRow("cache: latest dictionaries empty") << cache([](M &m) {
            return m.lastestDicInfo.isEmpty() && m.lastestStoryHeaderInfo.isEmpty();
        });
        QTest::newRow("cache: radioHistoryArray empty") << cache([](M &m) { return m.radioHistoryArray.isEmpty(); });
        QTest::newRow("cache: the fourteen dictionaries empty") << cache([](M &m) {
            for (const QVariantMap *map : {&m.oneChoosenHeaderDic, &m.ranklistsDic, &m.riddleHeaderDic, &m.riddleListDic,
                                           &m.businessDic, &m.rankClassDic, &m.rankStoryListDic, &m.albumsDicInfo,
                                           &m.albumStorysDicInfo, &m.collectDicInfo, &m.collectStorysDicInfo,
                                           &m.educationDicInfo, &m.radioColumns, &m.recommendDicInfo})
                if (!map->isEmpty())
                    return false;
            return true;
        });
        QTest::newRow("cache: radioArrayInfo empty") << cache([](M &m) { return m.radioArrayInfo.result().isEmpty(); });
        QTest::newRow("cache: radio dictionaries empty") << cache([](M &m) {
            return m.radioAnchorList.isEmpty() && m.radioAlbumList.isEmpty() && m.radioDetailDicInfo.isEmpty()
                   && m.radioCommentDicInfo.isEmpty() && m.radioStoriesList.isEmpty();
        });
        QTest::newRow("cache: banner and guide arrays empty") << cache([](M &m) {
            return m.machineBannerArrayInfo.result().isEmpty() && m.guideArrayInfo.result().isEmpty();
        });
        QTest::newRow("cache: cell dictionaries empty") << cache([](M &m) {
            return m.radioAnchorInfo.isEmpty() && m.radioAlbumInfo.isEmpty() && m.allHomeCells.isEmpty() && m.allRadioHomeCells.isEmpty();
        });
        QTest::newRow("cache: regions made on first read, then kept") << cache([](M &m) {
            m.regions().append(1);
            return m.regions().size() == 1;
        });
        QTest::newRow("cache: no hot-words date") << cache([](M &m) { return m.lastRequestHotWordsDate.isNull(); });
        QTest::newRow("cache: agePlans empty") << cache([](M &m) { return m.agePlans.isEmpty(); });
        QTest::newRow("cache: age dictionaries empty") << cache([](M &m) {
            return m.diffAgeCategorys.isEmpty() && m.categoryRecommandStorys.isEmpty();
        });
        QTest::newRow("cache: allAgeID 0") << cache([](M &m) { return m.allAgeID() == 0; });
    }
    void fieldsAsConstructed()
    {
        QFETCH(FieldCheck, check);
        QVERIFY(check());
    }

    void regionsStartEmpty() { QVERIFY(BTDataManager::shareInstance().regions().isEmpty()); }

    void destroyInstanceForgetsTheCache()
    {
        BTDataManager::shareInstance().setGuideList(std::make_shared<BTGuideListInfo>());
        BTDataManager::destroyInstance();
        QVERIFY(!BTDataManager::shareInstance().guideList());
    }

    void businessDescription()
    {
        BTBusinessData data;
        data.ID = 42;
        data.businessType = 3;
        data.title = QStringLiteral("故事节 %1");
        data.picUrl = QStringLiteral("p.png");
        data.runUrl = QStringLiteral("run");
        data.openUrl = QStringLiteral("open");
        data.desc = QStringLiteral("d");
        data.beginTime = 0;
        data.endTime = 86400;
        data.hot = 7;
        QCOMPARE(data.description(),
                 QStringLiteral("id:42 type:3 title:故事节 %1 image:p.png run:run open:open desc:d "
                                "begin:1970-01-01 00:00:00 +0000 end:1970-01-02 00:00:00 +0000 hot:7"));
    }
};

QZ_TEST_REGISTER(TestStoryModels)
#include "tst_storymodels.moc"
