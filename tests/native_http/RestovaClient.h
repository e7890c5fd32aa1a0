#pragma once

#include "Restova.h"

#include <QString>

#include <string_view>
#include <utility>

namespace Corvane::Tests {

// The component as a client sees it: loaded with dlopen, reached only through its exports.
class RestovaClient {
public:
    static RestovaClient& instance();

    bool isLoaded() const { return loadError_.isEmpty(); }
    QString loadError() const { return loadError_; }

    PFN_DllGetActivationFactory getActivationFactory = nullptr;
    PFN_DllCanUnloadNow canUnloadNow = nullptr;
    PFN_RestovaCreateString createString = nullptr;
    PFN_RestovaDuplicateString duplicateString = nullptr;
    PFN_RestovaDeleteString deleteString = nullptr;
    PFN_RestovaGetStringRawBuffer rawBuffer = nullptr;
    PFN_RestovaGetStringLen stringLength = nullptr;

private:
    RestovaClient();

    QString loadError_;
};

// One reference to a component string.
class OwnedString {
public:
    OwnedString() = default;
    explicit OwnedString(std::u16string_view text);
    explicit OwnedString(const QString& text);
    OwnedString(OwnedString&& other) noexcept : string_(std::exchange(other.string_, nullptr)) {}
    OwnedString& operator=(OwnedString&& other) noexcept;
    OwnedString(const OwnedString&) = delete;
    OwnedString& operator=(const OwnedString&) = delete;
    ~OwnedString();

    HSTRING get() const { return string_; }
    HSTRING* put();
    QString toQString() const;

private:
    HSTRING string_ = nullptr;
};

// One reference to an interface of the component.
template <typename T> class Ref {
public:
    Ref() = default;
    Ref(Ref&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
    Ref& operator=(Ref&& other) noexcept
    {
        std::swap(p_, other.p_);
        return *this;
    }
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    ~Ref() { reset(); }

    void reset()
    {
        if (p_)
            p_->lpVtbl->Release(p_);
        p_ = nullptr;
    }
    T* get() const { return p_; }
    T** put()
    {
        reset();
        return &p_;
    }
    void** putVoid() { return reinterpret_cast<void**>(put()); }
    explicit operator bool() const { return p_ != nullptr; }

    // The interface iid of the same object, or a null Ref with hr set.
    template <typename U> Ref<U> query(const IID& iid, HRESULT* hr = nullptr) const
    {
        Ref<U> result;
        const HRESULT queried = p_->lpVtbl->QueryInterface(p_, &iid, result.putVoid());
        if (hr)
            *hr = queried;
        return result;
    }

private:
    T* p_ = nullptr;
};

// The factory of className and a new object of it through its default interface.
Ref<IActivationFactory> factoryFor(const char16_t* className, HRESULT* hr = nullptr);

template <typename T> Ref<T> activate(const char16_t* className, const IID& defaultIid)
{
    Ref<IActivationFactory> factory = factoryFor(className);
    if (!factory)
        return {};
    Ref<IInspectable> object;
    if (FAILED(factory.get()->lpVtbl->ActivateInstance(factory.get(), object.put())) || !object)
        return {};
    return object.query<T>(defaultIid);
}

} // namespace Corvane::Tests
