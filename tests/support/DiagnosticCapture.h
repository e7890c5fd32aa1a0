#pragma once

#include "platform/core/DiagnosticLog.h"

#include <QStringList>

#include <mutex>

// Collects diagnostic lines ("short | full") for the life of the object.
class DiagnosticCapture {
public:
    DiagnosticCapture()
    {
        Corvane::Platform::setDiagnosticSink([this](const QString& shortText, const QString& fullText) {
            std::lock_guard lock(m_mutex);
            m_lines << shortText + QStringLiteral(" | ") + fullText;
        });
    }
    ~DiagnosticCapture() { Corvane::Platform::setDiagnosticSink(nullptr); }

    QStringList lines() const
    {
        std::lock_guard lock(m_mutex);
        return m_lines;
    }

private:
    mutable std::mutex m_mutex;
    QStringList m_lines;
};
