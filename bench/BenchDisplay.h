#pragma once

#include <QSGRendererInterface>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <vector>

namespace Corvane::Bench {

// Without a display and without a chosen platform, runs the program again under Xvfb (Mesa's
// llvmpipe, the app's case on a machine without a GPU); returns only when that cannot be done
// (then the default platform decides).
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

inline const char* rendererName(QSGRendererInterface::GraphicsApi api)
{
    switch (api) {
    case QSGRendererInterface::Software:
        return "software";
    case QSGRendererInterface::OpenGL:
        return "opengl";
    default:
        return "other";
    }
}

} // namespace Corvane::Bench
