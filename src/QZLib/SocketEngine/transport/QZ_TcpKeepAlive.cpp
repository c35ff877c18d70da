/*
 * Sets the keep-alive options on a connected socket's native descriptor, one setsockopt call each,
 * and reports whether all were accepted.
 */
#include "QZ_TcpKeepAlive.h"

#include <QDebug>

#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

namespace {
bool setOption(qintptr descriptor, int level, int name, int value, const char *what)
{
    if (::setsockopt(int(descriptor), level, name, &value, sizeof value) == 0)
        return true;
    qWarning() << "keep-alive option" << what << "refused:" << std::strerror(errno);
    return false;
}
} // namespace

bool QZ_TcpKeepAlive::apply(qintptr descriptor)
{
    // Qt gives -1 as the descriptor of a socket that has none yet.
    if (descriptor < 0)
        return false;
    // Every option is tried, so one refusal does not leave the others at the system's values.
    bool ok = setOption(descriptor, SOL_SOCKET, SO_KEEPALIVE, 1, "SO_KEEPALIVE");
    // The call stands left of "&& ok" so that it runs even after an earlier refusal.
    ok = setOption(descriptor, IPPROTO_TCP, TCP_KEEPIDLE, kIdleSecs, "TCP_KEEPIDLE") && ok;
    ok = setOption(descriptor, IPPROTO_TCP, TCP_KEEPINTVL, kIntervalSecs, "TCP_KEEPINTVL") && ok;
    ok = setOption(descriptor, IPPROTO_TCP, TCP_KEEPCNT, kProbeCount, "TCP_KEEPCNT") && ok;
    return ok;
}
