#pragma once
// Every test runs inside the program's own application class, so an exception that escapes a
// handler meets the same last net as in the program. This header is part of the precompiled header
// every test shares, after <QtTest>, so QTEST_MAIN builds that application.
#include <QtTest>

#include "platform/Application.h"

#undef QTEST_MAIN_SETUP
#define QTEST_MAIN_SETUP() QTEST_QAPP_SETUP(ui::Application) QTEST_DISABLE_KEYPAD_NAVIGATION
