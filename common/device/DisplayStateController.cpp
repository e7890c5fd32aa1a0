#include "common/device/DisplayStateController.h"

#include "platform/sysinfo/DisplayRequest.h"

namespace Corvane::Common {

namespace {

// Made on first use and kept for the process: released requests need no D-Bus at exit.
Platform::DisplayRequest* g_displayRequest = nullptr;
bool g_displayActivated = false;

} // namespace

void DisplayStateController::ActivateDisplay()
{
    if (!g_displayRequest)
        g_displayRequest = new Platform::DisplayRequest;
    if (!g_displayActivated && g_displayRequest->requestActive())
        g_displayActivated = true;
}

void DisplayStateController::ReleaseDisplay()
{
    if (g_displayRequest && g_displayActivated && g_displayRequest->requestRelease())
        g_displayActivated = false;
}

bool DisplayStateController::IsDisplayActivated() { return g_displayActivated; }

} // namespace Corvane::Common
