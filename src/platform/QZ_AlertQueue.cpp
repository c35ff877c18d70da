/*
 * Decides for each offered alert whether it is shown, replaces one, is merged or waits. The checks
 * run in that order, so a replace key is tried before the text comparison and the bound. Urgent
 * alerts form the front of mWaiting, and advance() takes from that front.
 */
#include "QZ_AlertQueue.h"

#include <QDebug>
#include <algorithm>

bool QZ_AlertQueue::Alert::sameText(const Alert &other) const
{
    return title == other.title && message == other.message && buttons == other.buttons;
}

QZ_AlertQueue::Outcome QZ_AlertQueue::offer(Alert alert)
{
    if (!mCurrent) {
        mCurrent = std::move(alert);
        return Outcome::Shown;
    }
    if (!alert.order.replaceKey.isEmpty()) {
        const auto sameKey = std::find_if(mWaiting.begin(), mWaiting.end(), [&alert](const Alert &other) {
            return other.order.replaceKey == alert.order.replaceKey;
        });
        if (sameKey != mWaiting.end()) {
            *sameKey = std::move(alert);
            // The new alert keeps the old one's place in the line; without a match it goes on as a
            // new alert.
            return Outcome::Replaced;
        }
    }
    const auto droppable = [](const Alert &a) { return a.isPlain() && !a.order.urgent; };
    if (alert.isPlain()) {
        const auto same = [&alert](const Alert &other) { return other.isPlain() && other.sameText(alert); };
        if (same(*mCurrent) || std::any_of(mWaiting.cbegin(), mWaiting.cend(), same))
            return Outcome::Merged;
        if (!alert.order.urgent && waitingPlainCount() >= kPlainAlertBound) {
            // An alert is sure to be found, since waitingPlainCount() counts by the same test.
            // With 16 waiting, the oldest leaves and the new one is appended, so 16 remain.
            const auto oldest = std::find_if(mWaiting.begin(), mWaiting.end(), droppable);
            ++mDropped;
            qWarning().noquote() << QStringLiteral("alert dropped, %1 waiting (%2 dropped so far): %3")
                                        .arg(kPlainAlertBound)
                                        .arg(mDropped)
                                        .arg(oldest->message);
            mWaiting.erase(oldest);
        }
    }
    if (alert.order.urgent) {
        // Inserting before the first ordinary alert keeps urgent ones in arrival order; if there
        // is none, this is the end of the list.
        const auto firstOrdinary =
            std::find_if(mWaiting.begin(), mWaiting.end(), [](const Alert &a) { return !a.order.urgent; });
        mWaiting.insert(firstOrdinary, std::move(alert));
        return Outcome::Waiting;
    }
    mWaiting.append(std::move(alert));
    return Outcome::Waiting;
}

std::optional<QZ_AlertQueue::Alert> QZ_AlertQueue::advance()
{
    // Without the reset, the answered alert would stay current when nothing waits.
    mCurrent.reset();
    if (!mWaiting.isEmpty())
        mCurrent = mWaiting.takeFirst();
    return mCurrent;
}

int QZ_AlertQueue::waitingPlainCount() const
{
    return int(std::count_if(mWaiting.cbegin(), mWaiting.cend(),
                             [](const Alert &a) { return a.isPlain() && !a.order.urgent; }));
}

void QZ_AlertQueue::clear()
{
    mCurrent.reset();
    mWaiting.clear();
}
