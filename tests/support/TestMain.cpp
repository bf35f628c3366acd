#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/TestSupport.h"

int main(int argc, char** argv)
{
    // A private home for this test program: settings, documents and data
    // folders all resolve below it.
    QTemporaryDir home(QDir::tempPath() + "/brevann-test-home-XXXXXX");
    if (!home.isValid())
        return 2;
    brevann::test::useHome(home.path());
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
