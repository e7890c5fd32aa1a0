#pragma once

#include "Restova.h"

namespace Restova::Runtime {

class ObjectRoot;

// Part of its object: its references and queries are the object's own. Every thread shares the
// address space, so marshaling passes the referenced pointer itself.
class FreeThreadedMarshaler final : public IMarshal {
public:
    explicit FreeThreadedMarshaler(ObjectRoot& outer) noexcept;

    ObjectRoot& outer() const noexcept { return outer_; }

private:
    ObjectRoot& outer_;
};

} // namespace Restova::Runtime
