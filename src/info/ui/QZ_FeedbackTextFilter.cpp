/*
 * Compares the view's text with the last accepted text after each change, reduces the difference
 * to one replaced range and lets the shared input rule decide. An accepted text becomes the new
 * reference; a refused one is overwritten with it.
 */
#include "QZ_FeedbackTextFilter.h"

#include "QZ_CommonMethod.h"

#include <QPlainTextEdit>
#include <QTextCursor>

QZ_FeedbackTextFilter *QZ_FeedbackTextFilter::install(QPlainTextEdit *view, int maxLen)
{
    // The view is the filter's parent and deletes it, so the caller need not keep the pointer.
    return new QZ_FeedbackTextFilter(view, maxLen);
}

QZ_FeedbackTextFilter::QZ_FeedbackTextFilter(QPlainTextEdit *view, int maxLen)
    : QObject(view), mView(view), mMaxLen(maxLen), mAccepted(view->toPlainText())
{
    connect(view, &QPlainTextEdit::textChanged, this, &QZ_FeedbackTextFilter::check);
}

void QZ_FeedbackTextFilter::check()
{
    if (mRestoring)
        return;
    const QString now = mView->toPlainText();
    if (now.isEmpty() || now == mAccepted) {
        mAccepted = now;
        return;
    }
    // The change as one replacement: what differs between the common start and the common end.
    qsizetype start = 0;
    const qsizetype shorter = qMin(now.size(), mAccepted.size());
    while (start < shorter && now.at(start) == mAccepted.at(start))
        ++start;
    qsizetype end = 0;
    // The bound keeps the common end from overlapping the common start. From "aa" to "aaa" start
    // is 2 and end stays 0, so "a" is inserted and 0 characters are replaced.
    while (end < shorter - start && now.at(now.size() - 1 - end) == mAccepted.at(mAccepted.size() - 1 - end))
        ++end;
    const QString inserted = now.mid(start, now.size() - start - end);
    const qsizetype replaced = mAccepted.size() - start - end;
    if (QZ_CommonMethod::canInputNewStringInRangeWithOldStrWithMaxLenWithFiled(inserted, start, replaced, mAccepted,
                                                                               mMaxLen, QZ_CommonMethod::FieldState{})) {
        mAccepted = now;
        return;
    }
    // setPlainText emits textChanged and so calls check again; the flag makes that nested call
    // return at once.
    mRestoring = true;
    mView->setPlainText(mAccepted);
    QTextCursor cursor = mView->textCursor();
    cursor.setPosition(int(qMin<qsizetype>(start, mAccepted.size())));
    mView->setTextCursor(cursor);
    mRestoring = false;
}
