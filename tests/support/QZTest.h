#pragma once

// Test registration: each tst_*.cpp registers its QtTest class with QZ_TEST_REGISTER(Class).
// A folder's test files build into one executable; CTest runs it once per file, naming the file.

#include <QObject>
#include <QString>
#include <QtTest>
#include <functional>
#include <memory>

namespace QZTest {
// The longest a test waits for an event that must come (a reply over loopback TLS, a page load, a
// thread's result): a watchdog, not a pace, since waits end as soon as their event comes. A loaded
// machine with the sanitizers is slower, never wrong. Timers of our own run on virtual time instead.
constexpr int kEventMsecs = 120000;

using Factory = std::function<std::unique_ptr<QObject>()>;
bool registerTest(const char *sourceFile, Factory factory);
} // namespace QZTest

#define QZ_TEST_REGISTER(Class)                                                                                \
    static const bool qz_test_registered_##Class =                                                             \
        QZTest::registerTest(__FILE__, [] { return std::unique_ptr<QObject>(new Class); });

// Qt's own default bound (5 s) for QTRY_VERIFY and QTRY_COMPARE becomes the watchdog above.
#undef QTRY_VERIFY
#define QTRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT(expr, QZTest::kEventMsecs)
#undef QTRY_VERIFY2
#define QTRY_VERIFY2(expr, messageExpression) QTRY_VERIFY2_WITH_TIMEOUT(expr, messageExpression, QZTest::kEventMsecs)
#undef QTRY_COMPARE
#define QTRY_COMPARE(expr, expected) QTRY_COMPARE_WITH_TIMEOUT(expr, expected, QZTest::kEventMsecs)
