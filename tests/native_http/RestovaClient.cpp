/*
 * Loads the component once with dlopen and wraps its C exports for the tests. The first call of
 * instance() opens the library and fills the function pointers. OwnedString and factoryFor() then
 * go through those pointers without checking them, so isLoaded() has to be true before a string or
 * factory is made.
 */
#include "RestovaClient.h"

#include <dlfcn.h>

namespace Corvane::Tests {

namespace {

template <typename F> bool resolve(void* library, const char* name, F& function, QString& error)
{
    function = reinterpret_cast<F>(dlsym(library, name));
    if (!function)
        error = QStringLiteral("missing export %1").arg(QLatin1String(name));
    return function != nullptr;
}

} // namespace

RestovaClient& RestovaClient::instance()
{
    static RestovaClient client;
    return client;
}

RestovaClient::RestovaClient()
{
    // Never closed: the library's HTTP stack keeps worker threads for the process's life.
    void* library = dlopen(RESTOVA_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        loadError_ = QString::fromLocal8Bit(dlerror());
        return;
    }
    // The chain stops at the first missing export, so loadError_ names that one and the pointers
    // after it stay null.
    resolve(library, "DllGetActivationFactory", getActivationFactory, loadError_)
        && resolve(library, "DllCanUnloadNow", canUnloadNow, loadError_)
        && resolve(library, "RestovaCreateString", createString, loadError_)
        && resolve(library, "RestovaDuplicateString", duplicateString, loadError_)
        && resolve(library, "RestovaDeleteString", deleteString, loadError_)
        && resolve(library, "RestovaGetStringRawBuffer", rawBuffer, loadError_)
        && resolve(library, "RestovaGetStringLen", stringLength, loadError_);
}

OwnedString::OwnedString(std::u16string_view text)
{
    RestovaClient::instance().createString(text.data(), static_cast<uint32_t>(text.size()), &string_);
}

OwnedString::OwnedString(const QString& text)
    : OwnedString(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), text.size()))
{
}

OwnedString& OwnedString::operator=(OwnedString&& other) noexcept
{
    // The old string moves into other and is freed by that object's destructor.
    std::swap(string_, other.string_);
    return *this;
}

OwnedString::~OwnedString() { RestovaClient::instance().deleteString(string_); }

HSTRING* OwnedString::put()
{
    // The held string is freed first, because the callee overwrites the pointer without releasing
    // it.
    RestovaClient::instance().deleteString(std::exchange(string_, nullptr));
    return &string_;
}

QString OwnedString::toQString() const
{
    uint32_t length = 0;
    // Taking the length along keeps text after an embedded NUL.
    const char16_t* text = RestovaClient::instance().rawBuffer(string_, &length);
    return QString::fromUtf16(text, length);
}

Ref<IActivationFactory> factoryFor(const char16_t* className, HRESULT* hr)
{
    const OwnedString name{std::u16string_view(className)};
    Ref<IActivationFactory> factory;
    // On failure the returned Ref stays empty unless the callee stored a pointer.
    const HRESULT got = RestovaClient::instance().getActivationFactory(name.get(), factory.put());
    if (hr)
        *hr = got;
    return factory;
}

} // namespace Corvane::Tests
