#pragma once

#include <QRect>
#include <QString>

namespace Corvane::Tests {

// The X screen of a desktop session grabbed after each step of a test (ImageMagick's
// "import -window root"), kept in the build tree as tests/desktop/<test>/<NN>-<step>.png. The
// folder is emptied when the grab is made, so it holds one run's pictures.
class ScreenGrab {
public:
    ScreenGrab(QString display, const QString& testName);

    QString folder() const { return m_folder; }
    // The screen now as the next picture; its path, or empty when it could not be taken.
    QString grab(const QString& step);
    // The screen now into a file of the caller's choice; false when it could not be taken.
    bool grabTo(const QString& path) const;
    // Only that area of the screen (a window's rectangle, say).
    bool grabTo(const QString& path, const QRect& area) const;

private:
    const QString m_display;
    QString m_folder;
    int m_count = 0;
};

} // namespace Corvane::Tests
