// A client that loads the component, makes one GET, releases everything and unloads it again,
// as often as asked. Exit code 0 when every round went through.
#include "Restova.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

int fail(int round, const char* what)
{
    std::fprintf(stderr, "round %d: %s\n", round, what);
    return 1;
}

template <typename F> F resolve(void* library, const char* name) { return reinterpret_cast<F>(dlsym(library, name)); }

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s LIBRARY URL ROUNDS\n", argv[0]);
        // Wrong usage exits with 2, which sets it apart from the 1 of a failed round.
        return 2;
    }
    const std::string url8 = argv[2];
    // Each byte becomes one UTF-16 unit without decoding, so the URL has to be plain ASCII, with
    // other characters percent-encoded.
    const std::u16string url(url8.begin(), url8.end());
    const int rounds = std::atoi(argv[3]);

    for (int round = 0; round < rounds; ++round) {
        void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return fail(round, dlerror());
        // The exports are looked up again in each round, since dlclose at the end of the round
        // makes the earlier pointers invalid.
        const auto getFactory = resolve<PFN_DllGetActivationFactory>(library, "DllGetActivationFactory");
        const auto canUnloadNow = resolve<PFN_DllCanUnloadNow>(library, "DllCanUnloadNow");
        const auto createString = resolve<PFN_RestovaCreateString>(library, "RestovaCreateString");
        const auto deleteString = resolve<PFN_RestovaDeleteString>(library, "RestovaDeleteString");
        const auto rawBuffer = resolve<PFN_RestovaGetStringRawBuffer>(library, "RestovaGetStringRawBuffer");
        if (!getFactory || !canUnloadNow || !createString || !deleteString || !rawBuffer)
            return fail(round, "missing export");

        const std::u16string className = RESTOVA_CASABLANCA_CLASS_NAME;
        HSTRING name = nullptr;
        HSTRING address = nullptr;
        createString(className.data(), static_cast<uint32_t>(className.size()), &name);
        createString(url.data(), static_cast<uint32_t>(url.size()), &address);

        IActivationFactory* factory = nullptr;
        if (FAILED(getFactory(name, &factory)))
            return fail(round, "no factory");
        IInspectable* object = nullptr;
        const HRESULT activated = factory->lpVtbl->ActivateInstance(factory, &object);
        // The factory is released before the result is checked, so success and failure share this
        // one release.
        factory->lpVtbl->Release(factory);
        if (FAILED(activated))
            return fail(round, "not activated");
        __ICasablancaClassPublicNonVirtuals* caller = nullptr;
        // The HRESULT is not kept. A missing interface shows as caller still being null, which is
        // tested after object is released.
        object->lpVtbl->QueryInterface(object, &IID___ICasablancaClassPublicNonVirtuals,
                                       reinterpret_cast<void**>(&caller));
        object->lpVtbl->Release(object);
        if (!caller)
            return fail(round, "no default interface");

        __IHttpResponseClassPublicNonVirtuals* response = nullptr;
        // The four null strings take the places of host, timestamp, uid and authorization.
        const HRESULT got = caller->lpVtbl->GetHttpAsync(caller, address, nullptr, nullptr, nullptr, nullptr,
                                                         &response);
        // From here on the response has to live without the object that made it.
        caller->lpVtbl->Release(caller);
        if (FAILED(got))
            return fail(round, "GET failed");
        HSTRING status = nullptr;
        response->lpVtbl->GetResponseStatus(response, &status);
        // The text is copied before deleteString frees the buffer. Without a length the copy ends
        // at the first NUL, which is enough for a status such as "200".
        const std::u16string statusText = rawBuffer(status, nullptr);
        deleteString(status);
        response->lpVtbl->Release(response);
        deleteString(address);
        deleteString(name);
        if (statusText != u"200")
            return fail(round, "status other than 200");

        // By now the factory, object, caller, response and all three strings are released. One
        // reference left over would make this differ from S_OK and end the run before dlclose.
        if (canUnloadNow() != S_OK)
            return fail(round, "still in use after the last release");
        if (dlclose(library) != 0)
            return fail(round, dlerror());
    }
    return 0;
}
