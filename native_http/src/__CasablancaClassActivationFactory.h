/*
 * Factory type that ties the activatable class name to the function creating a CasablancaClass.
 */
#pragma once

#include "CasablancaClass.h"

#include "runtime/FactoryObject.h"

namespace Restova {

class __CasablancaClassActivationFactory final : public Runtime::FactoryObject<__CasablancaClassActivationFactory> {
public:
    static constexpr char16_t name[] = u"Restova.__CasablancaClassActivationFactory";

    // The name clients ask for, unlike name, which is the factory's own.
    static const char16_t* className() noexcept { return CasablancaClass::name; }
    static IInspectable* activate();
};

} // namespace Restova
