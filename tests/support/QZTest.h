#pragma once

// Test registration: each tst_*.cpp registers its QtTest class with QZ_TEST_REGISTER(Class).
// A folder's test files build into one executable; CTest runs it once per file, naming the file.

#include <QObject>
#include <QString>
#include <QtTest>
#include <functional>
#include <memory>

namespace QZTest {
using Factory = std::function<std::unique_ptr<QObject>()>;
bool registerTest(const char *sourceFile, Factory factory);
} // namespace QZTest

#define QZ_TEST_REGISTER(Class)                                                                                \
    static const bool qz_test_registered_##Class =                                                             \
        QZTest::registerTest(__FILE__, [] { return std::unique_ptr<QObject>(new Class); });
