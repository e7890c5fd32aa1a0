/*
 * Hands each diagnostic line to one process-wide sink, guarded by a mutex, or to Qt's warning
 * output while none is installed.
 */
#include "platform/core/DiagnosticLog.h"

#include <QDebug>

#include <memory>
#include <mutex>

namespace Corvane::Platform {

namespace {
std::mutex g_sinkMutex;
std::shared_ptr<DiagnosticSink> g_sink;
} // namespace

void setDiagnosticSink(DiagnosticSink sink)
{
    std::lock_guard lock(g_sinkMutex);
    g_sink = sink ? std::make_shared<DiagnosticSink>(std::move(sink)) : nullptr;
}

void diagnosticLog(const QString& shortText, const QString& fullText)
{
    std::shared_ptr<DiagnosticSink> sink;
    {
        std::lock_guard lock(g_sinkMutex);
        sink = g_sink;
    }
    // Called with the mutex released, so a sink may replace itself; the copied pointer keeps it
    // alive until it returns.
    if (sink) {
        (*sink)(shortText, fullText);
        return;
    }
    if (fullText.isEmpty())
        qWarning().noquote() << shortText;
    else
        qWarning().noquote() << shortText << fullText;
}

} // namespace Corvane::Platform
