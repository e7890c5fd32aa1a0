#pragma once

#include "platform/app/ProcessLifetime.h"

#include <QCoreApplication>
#include <QTest>

// The main() of a test program: QTEST_GUILESS_MAIN's, with the process's lifetime made right
// after the application, so the program's threads end before main returns, as the app's do.
#define CORVANE_TEST_MAIN(TestObject) CORVANE_TEST_MAIN_WITH(QCoreApplication, TestObject)

// The same with another application class (QGuiApplication for a test that needs a screen).
#define CORVANE_TEST_MAIN_WITH(Application, TestObject)                                                              \
    int main(int argc, char* argv[])                                                                                 \
    {                                                                                                                \
        Application app(argc, argv);                                                                                 \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                                     \
        const Corvane::Platform::ProcessLifetime lifetime;                                                           \
        TestObject tc;                                                                                               \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                   \
        return QTest::qExec(&tc, argc, argv);                                                                        \
    }
