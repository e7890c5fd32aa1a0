#include "viewmodel/statusupdating/HandOverNodes.h"

#include <atomic>

namespace Corvane::ViewModel::StatusUpdating {

// What came back to one thread; it lives while the thread does or a node of it is out.
struct HandOverNodes::Spares {
    ~Spares()
    {
        for (Node* node = returned.exchange(nullptr); node;) {
            Node* next = node->next;
            delete node;
            node = next;
        }
    }

    // Newest first.
    std::atomic<Node*> returned{nullptr};
};

namespace {

// The calling thread's own nodes: those taken back from its spares and not yet out again.
struct ThreadNodes {
    ~ThreadNodes()
    {
        while (free) {
            HandOverNodes::Node* next = free->next;
            delete free;
            free = next;
        }
    }

    const std::shared_ptr<HandOverNodes::Spares> spares = std::make_shared<HandOverNodes::Spares>();
    HandOverNodes::Node* free = nullptr;
};

thread_local ThreadNodes t_nodes;

} // namespace

HandOverNodes::Node* HandOverNodes::Take()
{
    ThreadNodes& own = t_nodes;
    if (!own.free)
        own.free = own.spares->returned.exchange(nullptr, std::memory_order_acquire);
    Node* node = own.free;
    if (node)
        own.free = node->next;
    else
        node = new Node;
    node->next = nullptr;
    node->home = own.spares;
    return node;
}

void HandOverNodes::Give(Node* node)
{
    node->reaction = nullptr;
    node->status = {};
    // When the taking thread has ended, this is the last hold on its spares: they go, this node
    // with them.
    const std::shared_ptr<Spares> home = std::move(node->home);
    node->next = home->returned.load(std::memory_order_relaxed);
    while (
        !home->returned.compare_exchange_weak(node->next, node, std::memory_order_release, std::memory_order_relaxed)) {
    }
}

} // namespace Corvane::ViewModel::StatusUpdating
