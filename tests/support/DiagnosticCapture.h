#pragma once

#include "platform/core/DiagnosticLog.h"

#include <QStringList>

#include <mutex>

namespace Corvane::Tests {

// Collects diagnostic lines ("short | full") for the life of the object, or until stop().
class DiagnosticCapture {
public:
    DiagnosticCapture()
    {
        Corvane::Platform::setDiagnosticSink([this](const QString& shortText, const QString& fullText) {
            std::lock_guard lock(m_mutex);
            m_lines << shortText + QStringLiteral(" | ") + fullText;
            m_shortTexts << shortText;
        });
    }
    ~DiagnosticCapture() { stop(); }

    // Later lines go to the default sink again; what was caught stays readable.
    void stop()
    {
        if (m_active)
            Corvane::Platform::setDiagnosticSink(nullptr);
        m_active = false;
    }

    QStringList lines() const
    {
        std::lock_guard lock(m_mutex);
        return m_lines;
    }

    // Only the short texts, for checks of what the one-line summary shows.
    QStringList shortTexts() const
    {
        std::lock_guard lock(m_mutex);
        return m_shortTexts;
    }

private:
    mutable std::mutex m_mutex;
    QStringList m_lines;
    QStringList m_shortTexts;
    bool m_active = true;
};

} // namespace Corvane::Tests
