#pragma once

#include <QByteArray>
#include <QVariantMap>

class QThreadPool;

// The chat's emoticon pack: the request with the installed version, and the reply acted on. Packs
// are installed on a worker thread one after another; of the replies that come while one installs
// only the newest waits (the older ones are dropped with no result). Each result is posted on the
// main thread as
// "QZ_SocketReadData" {cmd "R_GET_ALL_EMOTICON", id 8077, para}.
class QZ_EmoticonPack {
public:
    static constexpr char kVersionKey[] = "EmoticonNewestVerson";

    // "GET_ALL_EMOTICON&<stamp>&<installed version, or 0>"; true when it left.
    static bool requestPack();
    // The whole binary reply: decoded, then applied.
    static void parseGetAllEmo(const QByteArray &payload);
    // A refusal is shown and posted at once; a pack is installed, then its version stored and
    // para {status "0", version} posted, or para {status "-1", msg "表情包安装失败"} with no alert,
    // the old pictures and version kept.
    static void apply(const QVariantMap &record);
    // The one worker thread the installs run on.
    static QThreadPool &installQueue();
};
