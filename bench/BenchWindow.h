#pragma once

#include <QSGRendererInterface>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include <unistd.h>

namespace Corvane::Bench {

// The scene graph's renderer as the window benchmarks print it.
inline const char* rendererName(QSGRendererInterface::GraphicsApi api)
{
    switch (api) {
    case QSGRendererInterface::Software: return "software";
    case QSGRendererInterface::OpenGL: return "opengl";
    default: return "other";
    }
}

// Without a display and without a chosen platform, runs the program again under Xvfb; returns
// only when that cannot be done (then the default platform decides).
inline void restartUnderXvfb(char** argv)
{
    if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") || std::getenv("QT_QPA_PLATFORM"))
        return;
    std::vector<char*> args{const_cast<char*>("xvfb-run"), const_cast<char*>("-a"), const_cast<char*>("-s"),
                            const_cast<char*>("-screen 0 1920x1200x24")};
    for (char** arg = argv; *arg; ++arg)
        args.push_back(*arg);
    args.push_back(nullptr);
    execvp(args[0], args.data());
    std::fprintf(stderr, "xvfb-run could not be started; running on the default platform\n");
}

// Without a display and without a chosen platform, starts an Xvfb of the program's own and
// points DISPLAY at it: the server names a free display through -displayfd, so runs in
// parallel never race for one number. It ends with the program's last X connection
// (-terminate), or at the program's exit. Call it first in main(), before any thread starts.
// False when Xvfb could not be started (then the default platform decides).
inline bool startOwnXvfb(const char* screen = "1920x1200x24")
{
    if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") || std::getenv("QT_QPA_PLATFORM"))
        return true;
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return false;
    const pid_t server = ::fork();
    if (server == 0) {
        ::close(pipeEnds[0]);
        const std::string fd = std::to_string(pipeEnds[1]);
        ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen, "-nolisten", "tcp", "-terminate",
                 static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(pipeEnds[1]);
    std::string number;
    char c = 0;
    while (server > 0 && ::read(pipeEnds[0], &c, 1) == 1 && c != '\n')
        number += c;
    ::close(pipeEnds[0]);
    if (server < 0 || number.empty()) {
        std::fprintf(stderr, "Xvfb could not be started; running on the default platform\n");
        return false;
    }
    ::setenv("DISPLAY", (":" + number).c_str(), 1);
    static pid_t ownServer = server;
    std::atexit([] { ::kill(ownServer, SIGTERM); });
    return true;
}

} // namespace Corvane::Bench
