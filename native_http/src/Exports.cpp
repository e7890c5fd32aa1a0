/*
 * The library's C entry points: activation looks the requested class name up in a table that pairs
 * each activatable class with the function creating its factory.
 */
#include "Restova.h"

#include "__CasablancaClassActivationFactory.h"
#include "__HttpResponseClassActivationFactory.h"

#include "runtime/FactoryEntries.h"
#include "runtime/Module.h"

namespace {

using namespace Restova;
using Runtime::FactoryEntry;

const FactoryEntry factoryEntries[] = {
    {__CasablancaClassActivationFactory::className, Runtime::createFactory<__CasablancaClassActivationFactory>},
    {__HttpResponseClassActivationFactory::className, Runtime::createFactory<__HttpResponseClassActivationFactory>},
};

} // namespace

extern "C" {

RESTOVA_API HRESULT DllGetActivationFactory(HSTRING activatableClassId, IActivationFactory** factory)
{
    return Runtime::FactoryEntries::getActivationFactory(factoryEntries, activatableClassId, factory);
}

// S_FALSE is a success code too, so a caller must compare with S_OK and not just test for success.
RESTOVA_API HRESULT DllCanUnloadNow(void) { return Runtime::Module::canUnload() ? S_OK : S_FALSE; }
}
