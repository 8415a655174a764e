#pragma once
// Every test runs inside the program's own application class, so an exception that escapes a
// handler meets the same last net as in the program. This header is part of the precompiled header
// every test shares, after <QtTest>, so QTEST_MAIN builds that application.
//
// QTEST_MAIN registers the class with its area's program (support/TestGroup.cpp is its main) instead
// of writing a main of its own; a test that needs its own main writes one and is a program by itself.
#include <QtTest>

#include "platform/Application.h"
#include "support/TestGroup.h"

#undef QTEST_MAIN_SETUP
#define QTEST_MAIN_SETUP() QTEST_QAPP_SETUP(ui::Application) QTEST_DISABLE_KEYPAD_NAVIGATION

#undef QTEST_MAIN
#define QTEST_MAIN(TestObject)                                                                \
  static const bool lorvanRegistered##TestObject =                                            \
      testing::registerTest(#TestObject, [](int argc, char* argv[]) -> int {                  \
        QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>();                    \
        QTEST_MAIN_SETUP()                                                                    \
        TestObject tc;                                                                        \
        QTEST_SET_MAIN_SOURCE_PATH                                                            \
        return QTest::qExec(&tc, argc, argv);                                                 \
      });
