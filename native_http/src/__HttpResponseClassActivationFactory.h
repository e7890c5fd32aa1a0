/*
 * Factory type that ties the activatable class name to the function creating an HttpResponseClass.
 */
#pragma once

#include "HttpResponseClass.h"

#include "runtime/FactoryObject.h"

namespace Restova {

class __HttpResponseClassActivationFactory final : public Runtime::FactoryObject<__HttpResponseClassActivationFactory> {
public:
    static constexpr char16_t name[] = u"Restova.__HttpResponseClassActivationFactory";

    // The name clients ask for, unlike name, which is the factory's own.
    static const char16_t* className() noexcept { return HttpResponseClass::name; }
    static IInspectable* activate();
};

} // namespace Restova
