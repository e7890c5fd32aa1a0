#pragma once

#include <utility>

namespace Restova::Runtime {

// Owner of one reference to an object of the component.
template <typename T> class ComPtr {
public:
    ComPtr() noexcept = default;
    // Takes over the reference that a fresh object starts with.
    static ComPtr adopt(T* object) noexcept
    {
        ComPtr result;
        result.object_ = object;
        return result;
    }
    ComPtr(const ComPtr& other) noexcept : object_(other.object_)
    {
        if (object_)
            object_->addRef();
    }
    ComPtr(ComPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    ComPtr& operator=(ComPtr other) noexcept
    {
        std::swap(object_, other.object_);
        return *this;
    }
    ~ComPtr()
    {
        if (object_)
            object_->release();
    }

    T* get() const noexcept { return object_; }
    T* operator->() const noexcept { return object_; }
    T* detach() noexcept { return std::exchange(object_, nullptr); }

private:
    T* object_ = nullptr;
};

} // namespace Restova::Runtime
