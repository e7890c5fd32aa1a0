#pragma once

#include "common/ControllerStates.h"
#include "viewmodel/statusupdating/StatusCopy.h"

#include <functional>
#include <memory>

namespace Corvane::ViewModel::StatusUpdating {

class StatusUpdaterViewModel;

// The nodes that carry hand-overs from the raising threads to the UI thread, kept for reuse by
// the thread that took them. A raise then allocates nothing once its thread has raised a few
// times: no allocator lock shared with the UI thread, no fresh page to touch, no allocator
// trimming under it. A node goes back from the UI thread without a lock; a thread takes all that
// came back at once, so no node is taken twice.
class HandOverNodes {
public:
    struct Spares;

    struct Node {
        // A status: its fields and what changed; the reaction stays empty.
        StatusCopy::Fields status;
        Common::UpdateType updateType = Common::UpdateType::ALL;
        // Any other event.
        std::function<void(StatusUpdaterViewModel&)> reaction;
        Node* next = nullptr;
        // Where the node goes back to while it is out.
        std::shared_ptr<Spares> home;
    };

    HandOverNodes() = delete;

    // A node for the calling thread: one that came back to it, else a new one.
    static Node* Take();
    // From any thread: back to the thread that took it, or freed once that thread has ended.
    static void Give(Node* node);
};

} // namespace Corvane::ViewModel::StatusUpdating
