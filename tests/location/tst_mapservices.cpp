/*
 * Checks how the tile source and the Nominatim geocoder turn a server's bytes into images and
 * places, and what they refuse. init() deploys a fresh world and empties both the simulator's list
 * of requests and the tile cache, so a test can hold that list against what it caused itself.
 * Geocoder answers arrive later: into() and placeInto() wrap an Answer in a callback, and the test
 * runs the event loop until done is set before it reads the rest. Counting requests is how the
 * tests prove that a tile came from disk or that a query was never sent.
 */
#include "MapServicesWorld.h"
#include "QZTest.h"
#include "QZTestWorld.h"
#include "TestPictures.h"
#include "QZ_DeploymentConfig.h"
#include "QZ_HttpMapTileSource.h"
#include "QZ_NominatimGeocoder.h"
#include "QZ_NominatimQuery.h"

#include <QBuffer>
#include <QDir>
#include <QSignalSpy>
#include <QUrlQuery>
#include <memory>

// Tiles and geocoding over HTTPS against the simulator: decoding under limits, the bounded disk
// cache, the Nominatim answers turned into tips, predictions and places, and typed text that
// cannot change a request.
class TstMapServices : public QObject {
    Q_OBJECT

    MapServicesWorld mWorld;

    // Holds the outcome of one geocoder call, of either kind. The callbacks replace it as a whole,
    // so done is not seen true beside fields of an earlier state.
    struct Answer {
        // Set by a failed answer too, so a wait on it ends either way and ok is checked
        // afterwards.
        bool done = false;
        bool ok = false;
        QList<QZ_PlaceSuggestion> suggestions;
        // Can be empty although ok is true, when the service answered but found nothing.
        std::optional<QZ_PlaceDetails> place;
    };
    // The Answer is captured by reference and must still exist when the callback runs, so the
    // tests wait for done in the scope that declares it. The error text is ignored.
    QZ_Geocoder::Suggestions into(Answer &answer)
    {
        return [&answer](bool ok, const QList<QZ_PlaceSuggestion> &suggestions, const QString &) {
            answer = {true, ok, suggestions, std::nullopt};
        };
    }
    QZ_Geocoder::Place placeInto(Answer &answer)
    {
        return [&answer](bool ok, const std::optional<QZ_PlaceDetails> &place, const QString &) {
            answer = {true, ok, {}, place};
        };
    }
    // The image is filled because a new QImage holds undefined pixels. Each side is a parameter,
    // so a test can go past a limit in one direction only.
    static QByteArray png(const QSize &size)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::gray);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }

private slots:
    void init()
    {
        // The requests are cleared after the deployment, so that whatever deploying asked of the
        // simulator is not counted as the test's own.
        QZTestWorld::reset();
        QVERIFY(mWorld.deploy());
        mWorld.maps().clearRequests();
        // A tile left by an earlier test would be answered from disk, and the request a test waits
        // to see would not be made.
        QDir(mWorld.tileCache()).removeRecursively();
    }

    void decodeTile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("decoded");
        QTest::newRow("a tile") << png(QSize(256, 256)) << true;
        // The limit is on the length of a side, not on the area: 513 × 16 is only 8,208 pixels,
        // far fewer than the 65,536 of the accepted 256 × 256 tile.
        QTest::newRow("larger than 512 pixels") << png(QSize(513, 16)) << false;
        QTest::newRow("not an image") << QByteArray("<html>busy</html>") << false;
        // A PNG stores its width and height as four big-endian bytes each, starting at offset 16.
        // Replacing those eight bytes with 0x0000ea60 twice sets both sides to 60000 while the
        // picture data stays that of 8 × 8.
        QByteArray huge = png(QSize(8, 8));
        // The header claims 60000 × 60000 pixels: refused before anything is allocated.
        huge.replace(16, 8, QByteArray::fromHex("0000ea600000ea60"));
        QTest::newRow("a header claiming a huge image") << huge << false;
        QTest::newRow("a 64-pixel png claiming 60000 x 60000") << pngClaimingSize(QSize(60000, 60000)) << false;
        // Vector drawings are refused both plain and gzipped, while the JPEG below is accepted, so
        // it is the kind of picture that counts and not only its size.
        QTest::newRow("an svg tile") << svgDrawing() << false;
        QTest::newRow("an svgz tile") << gzipOf(svgDrawing()) << false;
        QTest::newRow("a jpeg tile") << pictureBytes(QSize(256, 256), "JPEG") << true;
    }

    void decodeTile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, decoded);
        // A refused picture comes back as a null image, so being non-null is what stands for
        // decoded.
        QCOMPARE(!QZ_HttpMapTileSource::tileLimits().decode(bytes).isNull(), decoded);
    }

    void tilesComeOverHttpsThenFromTheDiskCache()
    {
        QZ_HttpMapTileSource source(mWorld.tileCache());
        QSignalSpy arrived(&source, &QZ_MapTileSource::tileArrived);
        // The four numbers of the key appear in the same order in the path requested below: 10002,
        // then 15, 26766 and 14279.
        const QZ_MapTileKey key{10002, 15, 26766, 14279};
        source.requestTile(key);
        source.requestTile(key); // under way: not asked twice
        QVERIFY(arrived.wait(QZTest::kEventMsecs));
        QCOMPARE(arrived.first().at(0).value<QZ_MapTileKey>(), key);
        QCOMPARE(arrived.first().at(1).value<QImage>().size(), QSize(256, 256));
        QCOMPARE(mWorld.maps().requests(), QStringList{"/maps/tiles/10002/15/26766/14279.png"});
        // The disk cache is asked by the tile's full address, which is built here from the
        // deployment's template just as the source needs it.
        const QString url = QZ_HttpMapTileSource::tileUrl(QZ_DeploymentConfig::shared().mapTileTemplate(10002), key).toString();
        QVERIFY(source.cache().contains(url));

        // A second source on the same directory shares nothing in memory with the first, so its
        // tile can only have come from disk. The simulator's count staying at 1 confirms that.
        QZ_HttpMapTileSource again(mWorld.tileCache());
        QSignalSpy cached(&again, &QZ_MapTileSource::tileArrived);
        again.requestTile(key);
        QVERIFY(cached.wait(QZTest::kEventMsecs));
        QCOMPARE(mWorld.maps().requests().size(), 1);
        QVERIFY(again.cache().storedBytes() > 0);
    }

    // Level 3 has 2^3 = 8 columns, numbered 0 to 7, so column 99 does not exist. The error reply
    // must be reported and must leave no file in the cache.
    void aFailedTileIsReported()
    {
        QZ_HttpMapTileSource source(mWorld.tileCache());
        QSignalSpy failed(&source, &QZ_MapTileSource::tileFailed);
        source.requestTile({10001, 3, 99, 0}); // off the plane: 404
        QVERIFY(failed.wait(QZTest::kEventMsecs));
        QVERIFY(QDir(mWorld.tileCache()).isEmpty());
    }

    void theDiskCacheStaysWithinItsLimit()
    {
        // Room for three tiles of this one's size, while eight are asked for, so older ones have
        // to go. The check is made in bytes because the tiles need not all be equally large.
        const qint64 limit = 3 * DevServerMapServices::tilePng(10001, 15, 26760, 14279).size();
        QZ_HttpMapTileSource source(mWorld.tileCache(), limit);
        QSignalSpy arrived(&source, &QZ_MapTileSource::tileArrived);
        for (int x = 0; x < 8; ++x)
            source.requestTile({10001, 15, 26760 + x, 14279});
        QTRY_COMPARE_WITH_TIMEOUT(arrived.size(), 8, QZTest::kEventMsecs);
        QVERIFY(source.cache().storedBytes() <= limit);
        // Adds up the files themselves, because a cache that only forgot its entries, without
        // deleting the files, would still report a total within the limit.
        qint64 onDisk = 0;
        for (const QFileInfo &file : QDir(mWorld.tileCache()).entryInfoList(QDir::Files))
            onDisk += file.size();
        QCOMPARE(onDisk, source.cache().storedBytes());
    }

    // A reply holding far more places than asked for: the service is asked for a bounded number,
    // a reply is held to a byte bound, and at most the number asked for is kept.
    void aGeocoderReplyIsCappedAtThePlacesAskedFor_data()
    {
        QTest::addColumn<int>("inReply");
        QTest::addColumn<int>("kept");
        QTest::newRow("none") << 0 << 0;
        QTest::newRow("as many as asked for") << QZ_NominatimQuery::kMaxPlaces << QZ_NominatimQuery::kMaxPlaces;
        QTest::newRow("25,000") << 25000 << QZ_NominatimQuery::kMaxPlaces;
    }
    void aGeocoderReplyIsCappedAtThePlacesAskedFor()
    {
        QFETCH(int, inReply);
        QFETCH(int, kept);
        // Builds the JSON array by hand, with a comma before each place but the first. The ids run
        // from 1, so the places are distinct and cannot be merged as duplicates.
        QByteArray reply = "[";
        for (int i = 0; i < inReply; ++i)
            reply += QByteArray(i ? "," : "") + R"({"lat":"22.5","lon":"114.0","name":"p","osm_type":"node","osm_id":)"
                     + QByteArray::number(i + 1) + "}";
        reply += "]";
        std::unique_ptr<QZ_NominatimQuery> query(QZ_NominatimQuery::search("路", false));
        QCOMPARE(QUrlQuery(query->request().url).queryItemValue("limit"), QString::number(QZ_NominatimQuery::kMaxPlaces));
        QCOMPARE(query->request().maxReplyBytes, QZ_NominatimQuery::kMaxReplyBytes);
        QSignalSpy finished(query.get(), &QZ_HttpJob::finished);
        // The prepared reply is set before start(), so the job finishes with it. The spy is
        // attached earlier still, so the signal cannot be missed.
        query->forceResult(reply);
        query->start();
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(query->places().size(), kept);
    }

    // Shows the two kinds of tip: a place with a point of its own and an area without one. The
    // search screen answers the first at once and has to geocode the second.
    void inputTipsAndAreas()
    {
        QZ_NominatimGeocoder geocoder;
        Answer parks;
        geocoder.inputTips("公园", this, into(parks));
        QTRY_VERIFY_WITH_TIMEOUT(parks.done, QZTest::kEventMsecs);
        QVERIFY(parks.ok);
        QVERIFY(parks.suggestions.size() >= 2);
        const QZ_PlaceSuggestion lianhua = parks.suggestions.first();
        QCOMPARE(lianhua.name, QString("莲花山公园"));
        QCOMPARE(lianhua.district, QString("广东省深圳市福田区"));
        // Compares by distance, within a metre, after making sure that there is a location to
        // measure from.
        QVERIFY(lianhua.location && lianhua.location->distanceTo(QGeoCoordinate(22.5537, 114.0563)) < 1);

        Answer district;
        geocoder.inputTips("Xiangmihu", this, into(district));
        QTRY_VERIFY_WITH_TIMEOUT(district.done, QZTest::kEventMsecs);
        QCOMPARE(district.suggestions.size(), 1);
        QCOMPARE(district.suggestions.first().name, QString("香蜜湖街道"));
        QVERIFY(!district.suggestions.first().location); // an area: resolved by geocoding
    }

    // Takes the steps of the search one after another. The placeId of the prediction, W2006, is
    // what lookUpPlace() accepts: a letter for the kind of OpenStreetMap object, W for a way, and
    // its number.
    void autocompleteLookupAndGeocoding()
    {
        QZ_NominatimGeocoder geocoder;
        Answer predictions;
        geocoder.autocomplete("深南", this, into(predictions));
        QTRY_VERIFY_WITH_TIMEOUT(predictions.done, QZTest::kEventMsecs);
        QCOMPARE(predictions.suggestions.size(), 1);
        QCOMPARE(predictions.suggestions.first().fullText, QString("深南大道, 福田区, 深圳市, 广东省, 中国"));
        QCOMPARE(predictions.suggestions.first().placeId, QString("W2006"));

        Answer looked;
        geocoder.lookUpPlace("W2006", this, placeInto(looked));
        QTRY_VERIFY_WITH_TIMEOUT(looked.done, QZTest::kEventMsecs);
        QVERIFY(looked.place);
        QCOMPARE(looked.place->coordinate, QGeoCoordinate(22.542, 114.059));

        Answer geocoded;
        // The text has the joined form that a chosen tip sends, the district followed directly by
        // the name.
        geocoder.geocode("广东省深圳市福田区莲花山公园", this, placeInto(geocoded));
        QTRY_VERIFY_WITH_TIMEOUT(geocoded.done, QZTest::kEventMsecs);
        QVERIFY(geocoded.place);
        QCOMPARE(geocoded.place->coordinate, QGeoCoordinate(22.5537, 114.0563));
    }

    void reverseGeocodingKeepsToTheRadius_data()
    {
        QTest::addColumn<QGeoCoordinate>("point");
        QTest::addColumn<int>("radius");
        QTest::addColumn<QString>("address");
        QTest::newRow("beside the civic centre") << QGeoCoordinate(22.5433, 114.0581) << 1000
                                                 << "深圳市福田区福中三路";
        QTest::newRow("nothing within the radius") << QGeoCoordinate(22.60, 114.20) << 1000 << QString();
    }

    void reverseGeocodingKeepsToTheRadius()
    {
        QFETCH(QGeoCoordinate, point);
        QFETCH(int, radius);
        QFETCH(QString, address);
        QZ_NominatimGeocoder geocoder;
        Answer reversed;
        geocoder.reverseGeocode(point, radius, this, placeInto(reversed));
        QTRY_VERIFY_WITH_TIMEOUT(reversed.done, QZTest::kEventMsecs);
        // A point with nothing around it is still a successful answer. Only the place is missing,
        // which the next line reads as an empty address.
        QVERIFY(reversed.ok);
        QCOMPARE(reversed.place ? reversed.place->formattedAddress : QString(), address);
        // For a reverse query Nominatim's zoom is the level of detail of the address, not the zoom
        // of a map.
        QVERIFY(mWorld.maps().requests().last().contains("zoom=16"));
    }

    // Places of a kind around a point: inside the bounded box and within the circle, without
    // the place the service answers without a location.
    void nearbyPlacesKeepToTheRadius_data()
    {
        QTest::addColumn<QGeoCoordinate>("point");
        QTest::addColumn<int>("radius");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("names");
        const QGeoCoordinate school(22.5431, 114.058);
        const QGeoCoordinate home(22.5462, 114.0549);
        QTest::newRow("schools within 1000 m") << school << 1000 << "school"
                                               << QStringList{"福田区第一实验学校", "福田小学", "莲花中学"};
        // The wider circle adds one school to the same three, so that school lies between 1000 and
        // 3000 m away and its absence from the first row is the radius at work.
        QTest::newRow("schools within 3000 m") << school << 3000 << "school"
                                               << QStringList{"福田区第一实验学校", "福田小学", "莲花中学", "景田小学"};
        QTest::newRow("residences within 1000 m") << home << 1000 << "residential"
                                                  << QStringList{"莲花北村", "益田花园", "景田花园"};
        QTest::newRow("nothing of the kind there") << QGeoCoordinate(22.60, 114.20) << 1000 << "school" << QStringList();
    }
    void nearbyPlacesKeepToTheRadius()
    {
        QFETCH(QGeoCoordinate, point);
        QFETCH(int, radius);
        QFETCH(QString, kind);
        QFETCH(QStringList, names);
        QZ_NominatimGeocoder geocoder;
        Answer nearby;
        geocoder.searchNearby(point, radius, kind, this, into(nearby));
        QTRY_VERIFY_WITH_TIMEOUT(nearby.done, QZTest::kEventMsecs);
        QVERIFY(nearby.ok);
        QStringList found;
        for (const QZ_PlaceSuggestion &place : nearby.suggestions) {
            found << place.name;
            // The box sent to the service is wider than the circle: around a radius of 1000 m its
            // corners lie about 1414 m away. Places there must be dropped after the reply.
            QVERIFY(place.location && place.location->distanceTo(point) <= radius);
        }
        // The lists are compared in order, so the order of the places is part of what is checked.
        QCOMPARE(found, names);
        // Reads the request as the simulator got it: the kind stands in square brackets in q,
        // bounded=1 keeps results inside the box, and the viewbox has its four edges.
        const QUrlQuery query(QUrl(mWorld.maps().requests().last()));
        QCOMPARE(query.queryItemValue("q", QUrl::FullyDecoded), "[" + kind + "]");
        QCOMPARE(query.queryItemValue("bounded"), QString("1"));
        QCOMPARE(query.queryItemValue("viewbox", QUrl::FullyDecoded).split(',').size(), 4);
    }

    // The kind becomes part of the query, so one that is not accepted is turned down before
    // anything is sent. The callback still runs, with ok false, so the caller is not left waiting.
    void anotherKindIsRefusedUnsent()
    {
        QZ_NominatimGeocoder geocoder;
        Answer refused;
        geocoder.searchNearby(QGeoCoordinate(22.5431, 114.058), 1000, "pub&q=公园", this, into(refused));
        QTRY_VERIFY_WITH_TIMEOUT(refused.done, QZTest::kEventMsecs);
        QVERIFY(!refused.ok);
        QVERIFY(mWorld.maps().requests().isEmpty());
    }

    // Free text is escaped and sent, while a malformed place id is refused unsent. That is why
    // three calls leave only two requests at the end.
    void typedTextCannotChangeTheRequest()
    {
        QZ_NominatimGeocoder geocoder;
        Answer injected;
        // Were "&" passed through, the service would see format=json (refused) and another q.
        geocoder.inputTips("zz&format=json&q=公园", this, into(injected));
        QTRY_VERIFY_WITH_TIMEOUT(injected.done, QZTest::kEventMsecs);
        QVERIFY(injected.ok);
        QVERIFY(injected.suggestions.isEmpty());
        // An unescaped "+" in a query can be read as a space, which would turn this text into
        // plain "Lizhi Park" and could find the park.
        Answer spaced;
        geocoder.inputTips("Lizhi Park+", this, into(spaced));
        QTRY_VERIFY_WITH_TIMEOUT(spaced.done, QZTest::kEventMsecs);
        QVERIFY(spaced.suggestions.isEmpty()); // "+" stays a plus, not a space
        Answer refused;
        geocoder.lookUpPlace("W2006&osm_ids=N1001", this, placeInto(refused));
        QTRY_VERIFY_WITH_TIMEOUT(refused.done, QZTest::kEventMsecs);
        QVERIFY(!refused.ok);
        QCOMPARE(mWorld.maps().requests().size(), 2);
    }

    // The context object stands for a screen closed while its query is under way. It is deleted
    // before the test goes back to the event loop, and the geocoder itself lives on.
    void anAnswerForAGoneContextIsDropped()
    {
        QZ_NominatimGeocoder geocoder;
        bool answered = false;
        auto *context = new QObject;
        geocoder.inputTips("公园", context, [&answered](bool, const QList<QZ_PlaceSuggestion> &, const QString &) {
            answered = true;
        });
        delete context;
        // A later query's answer comes after the first one would have.
        Answer later;
        geocoder.inputTips("公园", this, into(later));
        QTRY_VERIFY_WITH_TIMEOUT(later.done, QZTest::kEventMsecs);
        QVERIFY(!answered);
    }
};

QZ_TEST_REGISTER(TstMapServices)
#include "tst_mapservices.moc"
