/*
 * Creates the object; the static_cast comes first because it moves the pointer to the interface's
 * table.
 */
#include "__CasablancaClassActivationFactory.h"

namespace Restova {

IInspectable* __CasablancaClassActivationFactory::activate()
{
    auto* object = new CasablancaClass();
    return reinterpret_cast<IInspectable*>(static_cast<__ICasablancaClassPublicNonVirtuals*>(object));
}

} // namespace Restova
