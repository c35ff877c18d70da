/*
 * Turns a toy message into a short text by testing its concrete type with dynamic_cast, so that
 * recorded messages can be compared as plain strings.
 */
#pragma once

#include "AccelerationProtocol.h"
#include "BaseProtocol.h"
#include "ButtonProtocol.h"
#include "StringProtocol.h"
#include "TouchProtocol.h"

#include <QString>

// A message in one line, for comparing what a scan or a link delivered.
inline QString describeToyMessage(const BaseProtocol &message)
{
    if (const auto *acceleration = dynamic_cast<const AccelerationProtocol *>(&message))
        return QStringLiteral("acc %1 %2 %3").arg(acceleration->x).arg(acceleration->y).arg(acceleration->z);
    if (const auto *touch = dynamic_cast<const TouchProtocol *>(&message))
        return QStringLiteral("touch %1 %2").arg(touch->id).arg(touch->touchType);
    if (const auto *button = dynamic_cast<const ButtonProtocol *>(&message))
        return QStringLiteral("btn %1 %2").arg(button->id).arg(button->eventType);
    if (const auto *text = dynamic_cast<const StringProtocol *>(&message))
        return QStringLiteral("mac ") + text->str;
    // Reached by a message of none of the four types above; type 5 with value 2 reads "base 5 2".
    return QStringLiteral("base %1 %2").arg(message.type).arg(message.value);
}
