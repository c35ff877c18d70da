#pragma once

#include <QApplication>
#include <QInputMethodEvent>
#include <QtTest>

// Types as a user does: letters and digits on the keys, Chinese through the input method's commit.
inline void typeText(QWidget *field, const QString &text)
{
    for (const QChar ch : text) {
        if (ch.unicode() < 0x80) {
            QTest::keyClick(field, ch.toLatin1());
            continue;
        }
        QInputMethodEvent commit;
        commit.setCommitString(QString(ch));
        QApplication::sendEvent(field, &commit);
    }
}
