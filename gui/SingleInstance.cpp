/*
 * Keeps one window per card file through a local socket whose name comes from a hash of the file's
 * canonical path. Each window's object listens on the name of its open file, and listen closes and
 * replaces the earlier server whenever the file changes. raiseOther connects from another process.
 * The listener answers each connection with a line and brings its window forward.
 */
#include "gui/SingleInstance.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QWidget>

namespace brevann {

SingleInstance::SingleInstance(QWidget* window) : QObject(window), m_window(window)
{
}

QString SingleInstance::instanceKey(const QString& path)
{
    // canonicalFilePath is empty for a file that does not exist; the raw path is hashed then, so
    // two spellings of such a path give two keys.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    const QByteArray hash =
        QCryptographicHash::hash((canonical.isEmpty() ? path : canonical).toUtf8(), QCryptographicHash::Sha1);
    // Only the first 24 hex digits of the SHA-1 digest are used, giving a name of "brevann-" plus
    // 24 characters.
    return "brevann-" + QString::fromLatin1(hash.toHex().left(24));
}

void SingleInstance::listen(const QString& path)
{
    if (m_server) {
        m_server->close();
        // Closed at once but deleted later, so a server whose own signal is still being delivered
        // is not destroyed under it.
        m_server->deleteLater();
        m_server = nullptr;
    }
    if (path.isEmpty())
        return;
    m_server = new QLocalServer(this);
    const QString key = instanceKey(path);
    // A socket file left by a crashed instance would block the name.
    QLocalServer::removeServer(key);
    // When listen fails, m_server stays set but nothing is connected, so no other start can reach
    // this window.
    if (!m_server->listen(key))
        return;
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            // The reply lets raiseOther's wait for data return at once rather than after its full
            // second.
            socket->write("raised\n");
            socket->flush();
            bringForward();
        }
    });
}

void SingleInstance::bringForward()
{
    // Un-minimised into the state it had (a maximised window stays so).
    m_window->setWindowState((m_window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void SingleInstance::close()
{
    if (m_server)
        m_server->close();
}

bool SingleInstance::raiseOther(const QString& path)
{
    QLocalSocket socket;
    socket.connectToServer(instanceKey(path));
    // No listener within 500 ms means no window has the file open.
    if (!socket.waitForConnected(500))
        return false;
    // The result is not checked: the call gives the listener up to a second to answer, and true is
    // returned whether or not "raised" arrived.
    socket.waitForReadyRead(1000);
    socket.disconnectFromServer();
    return true;
}

}  // namespace brevann
