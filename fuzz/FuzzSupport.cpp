#include "fuzz/FuzzSupport.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QtGlobal>

namespace brevann {

namespace {

void quiet(QtMsgType, const QMessageLogContext&, const QString&)
{
}

}  // namespace

void startFuzzApplication()
{
    static int argc = 1;
    static char name[] = "brevann-fuzz";
    static char* argv[] = {name, nullptr};
    if (QGuiApplication::instance())
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quiet);
    // Never destroyed: libFuzzer leaves through exit(), after Qt's own statics.
    new QGuiApplication(argc, argv);
}

QString fuzzWorkFile(const QString& name)
{
    // Never destroyed, like the application: libFuzzer leaves through exit().
    static QTemporaryDir* folder = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/brevann-fuzz-XXXXXX"));
    return folder->filePath(name);
}

QByteArray fuzzBytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

}  // namespace brevann
