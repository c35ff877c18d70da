/*
 * Gives a build without a media stack: create makes no media.
 */
#include "QZ_ImMediaCall.h"

std::unique_ptr<QZ_ImMediaCall> QZ_ImMediaCall::create(const QString &, bool, bool, bool, Hooks)
{
    return nullptr;
}
