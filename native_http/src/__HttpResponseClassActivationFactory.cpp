/*
 * Creates the object; the static_cast comes first because it moves the pointer to the interface's
 * table.
 */
#include "__HttpResponseClassActivationFactory.h"

namespace Restova {

IInspectable* __HttpResponseClassActivationFactory::activate()
{
    auto* object = new HttpResponseClass();
    return reinterpret_cast<IInspectable*>(static_cast<__IHttpResponseClassPublicNonVirtuals*>(object));
}

} // namespace Restova
