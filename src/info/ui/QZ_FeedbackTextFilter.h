#pragma once

#include <QObject>
#include <QString>

class QPlainTextEdit;

// The typing rule of a multi-line text view: each change (typed, pasted or composed) is checked
// with QZ_CommonMethod's filter against the maximum length ("&" refused, no leading blank, not
// blank); a refused change is taken back at once. A change that leaves the view empty is always
// allowed.
class QZ_FeedbackTextFilter : public QObject {
    Q_OBJECT
public:
    static QZ_FeedbackTextFilter *install(QPlainTextEdit *view, int maxLen);

private:
    QZ_FeedbackTextFilter(QPlainTextEdit *view, int maxLen);
    void check();

    QPlainTextEdit *mView;
    int mMaxLen;
    QString mAccepted;
    bool mRestoring = false;
};
