#pragma once

#include "BTDataManager.h"
#include "BTMaSStory.h"
#include "BTServiceResult.h"

#include <QObject>

#include <functional>
#include <memory>
#include <variant>

class BTBaseAction;

// What an action hands its screen: the cached guide, the cached stories of one album, or one story.
using BTActionData = std::variant<std::shared_ptr<BTGuideListInfo>, std::shared_ptr<BTStoryListInfo>, BTMaSStory>;

// The screen's side of an action. Each answer is optional: an action sends only what is set, and a
// list action that finds no data answer keeps its reply out of the cache. Held weakly by the
// action, so a screen that goes away hears nothing late.
class BTBaseActionDelegate : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    std::function<void(BTBaseAction *action, const BTActionData &data)> onActionWithData;
    std::function<void(BTBaseAction *action, const BTServiceError &error)> onActionWithError;
};

// A receiver of an action's failure in place of its delegate; only the failure is ever sent.
// Held weakly by the action.
class BTActionTarget : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    std::function<void(BTBaseAction *action, const BTActionData &data)> succeedSelector;
    std::function<void(BTBaseAction *action, const BTServiceError &error)> failedSelector;
};
