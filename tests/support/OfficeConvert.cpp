/*
 * Runs external tools for tests: soffice converts a document, pdftotext and pdfimages read a PDF
 * back. All three calls go through runTool, which finds the program on PATH, waits with a timeout,
 * kills it when the time runs out, and counts a crash or a nonzero exit as failure with stderr and
 * stdout in the message. Each public function accepts a null error pointer by writing into a local
 * string instead. They return an empty value on failure.
 */
#include "support/OfficeConvert.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace brevann::test {

namespace {

// LibreOffice starts slowly, more so on a busy machine.
constexpr int kOfficeTimeoutMs = 120'000;
// The limit for pdftotext and pdfimages, which start much faster than LibreOffice.
constexpr int kToolTimeoutMs = 30'000;

// Runs program to its end; false with *error when it could not.
bool runTool(const QString& program, const QStringList& arguments, int timeoutMs, QByteArray* out, QString* error)
{
    // findExecutable searches PATH and gives an empty string when the program is not there.
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty()) {
        *error = program + QStringLiteral(" is not installed (scripts/deps.sh installs it)");
        return false;
    }
    QProcess process;
    process.start(path, arguments);
    if (!process.waitForStarted()) {
        *error = program + QStringLiteral(" did not start: ") + process.errorString();
        return false;
    }
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        // The killed process is reaped before the QProcess goes out of scope.
        process.waitForFinished();
        *error = program + QStringLiteral(" did not finish within %1 s").arg(timeoutMs / 1000);
        return false;
    }
    const QByteArray stdErr = process.readAllStandardError();
    *out = process.readAllStandardOutput();
    // The exit code only means something after a normal exit; the message carries stderr, then
    // stdout.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        *error = program + QStringLiteral(" failed (exit code %1): ").arg(process.exitCode())
            + QString::fromLocal8Bit(stdErr + *out);
        return false;
    }
    return true;
}

}  // namespace

QString convertWithOffice(const QString& file, const QString& format, const QString& outDir, QString* error)
{
    QString ignored;
    // Redirecting a null pointer lets the code below write *error without checks.
    if (!error)
        error = &ignored;
    // The profile lives in outDir, so runs with different output folders never share a LibreOffice
    // profile.
    const QString profile = QDir(outDir).filePath(QStringLiteral("office-profile"));
    QDir().mkpath(profile);
    // UserInstallation takes a file URL, hence QUrl::fromLocalFile rather than the plain path.
    const QStringList arguments = {
        QStringLiteral("--headless"),
        QStringLiteral("--norestore"),
        QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile).toString(),
        QStringLiteral("--convert-to"),
        format,
        QStringLiteral("--outdir"),
        outDir,
        file,
    };
    QByteArray out;
    if (!runTool(QStringLiteral("soffice"), arguments, kOfficeTimeoutMs, &out, error))
        return {};
    // "txt:Text" gives "txt"; "pdf" has no colon and is kept whole.
    const QString extension = format.section(u':', 0, 0);
    // completeBaseName drops only the last suffix: "a.b.odt" converted to pdf is looked for as
    // "a.b.pdf".
    const QString converted = QDir(outDir).filePath(QFileInfo(file).completeBaseName() + u'.' + extension);
    // soffice can exit with 0 without writing anything, so a missing or empty result fails here,
    // with soffice's stdout in the message.
    if (!QFileInfo(converted).isFile() || QFileInfo(converted).size() == 0) {
        *error = QStringLiteral("soffice wrote no %1: ").arg(converted) + QString::fromLocal8Bit(out);
        return {};
    }
    // A caller reusing its error string gets no stale message on success.
    error->clear();
    return converted;
}

QString pdfText(const QString& pdf, QString* error, bool layout)
{
    QString ignored;
    if (!error)
        error = &ignored;
    QByteArray out;
    // "-" as the output file makes pdftotext write to stdout, which runTool captures.
    QStringList arguments{QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")};
    if (layout)
        arguments.prepend(QStringLiteral("-layout"));
    if (!runTool(QStringLiteral("pdftotext"), arguments, kToolTimeoutMs, &out, error))
        return {};
    return QString::fromUtf8(out);
}

QStringList pdfImages(const QString& pdf, QString* error)
{
    QString ignored;
    if (!error)
        error = &ignored;
    QByteArray out;
    if (!runTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}, kToolTimeoutMs, &out, error))
        return {};
    // Two heading lines ("page num type ..." and a rule), then one per image.
    QStringList lines = QString::fromUtf8(out).split(u'\n', Qt::SkipEmptyParts);
    // With fewer than two lines, mid(2) gives an empty list.
    return lines.mid(2);
}

}  // namespace brevann::test
