#pragma once

#include <QList>
#include <optional>
#include <utility>
#include <QString>
#include <QStringList>

class DevServer;
class DevServerImCloud;
class DevServerSecondFamily;
class DevServerStoryContent;
class DevServerStoryService;
class DevServerSimulation;

// The commands that steer a running simulation, one line each (help() lists them). The control
// channel of the standalone simulator feeds it the lines it reads; tests call execute() in
// process. Every answer ends with a line "ok" or "error: <why>"; a command that is malformed or
// names an unknown guardian, watch or switch changes nothing.
//
//   DevServerControl control(server, simulation);
//   control.execute("push 13800000000 P_AA&1");   // {"ok"}
//   control.execute("offline 860000000000011 on");
class DevServerControl {
public:
    DevServerControl(DevServer &server, DevServerSimulation &simulation);

    QStringList execute(const QString &line);
    static QString help();
    // The second family's service the "rx27" commands change (none: they are refused).
    void setSecondFamily(DevServerSecondFamily *family) { mSecondFamily = family; }
    // The story toy's partner server the "story" commands change (none: they are refused).
    void setStoryService(DevServerStoryService *story) { mStory = story; }
    // Its content host the "content" commands change (none: they are refused).
    void setStoryContent(DevServerStoryContent *content) { mStoryContent = content; }
    // The IM cloud the "im" commands steer (none: they are refused).
    void setImCloud(DevServerImCloud *im) { mImCloud = im; }

private:
    // The connections a target names: a guardian's login name, or "all". Nothing (and the
    // reason) when it names none.
    std::optional<QList<int>> connections(const QString &target, QString *error) const;
    QStringList describeWorld() const;
    // A position typed as latitude and longitude in degrees, or one of the watch's saved places by name.
    static std::optional<std::pair<double, double>> coordinates(const QString &latitude, const QString &longitude);
    std::optional<std::pair<double, double>> savedPlace(const QString &imei, const QString &name) const;

    DevServer &mServer;
    DevServerSimulation &mSimulation;
    DevServerSecondFamily *mSecondFamily = nullptr;
    DevServerStoryService *mStory = nullptr;
    DevServerStoryContent *mStoryContent = nullptr;
    DevServerImCloud *mImCloud = nullptr;
};
