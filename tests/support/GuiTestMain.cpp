#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/TestSupport.h"

// The main of the window tests: as TestMain, under a QApplication on the
// offscreen platform.
int main(int argc, char** argv)
{
    QTemporaryDir home(QDir::tempPath() + "/brevann-test-home-XXXXXX");
    if (!home.isValid())
        return 2;
    brevann::test::useHome(home.path());
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
