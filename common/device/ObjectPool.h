#pragma once

#include <functional>
#include <mutex>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Corvane::Common {

// Objects made once and handed out again; usable from several threads at once.
template <typename T> class ObjectPool {
public:
    explicit ObjectPool(std::function<T()> objectGenerator) : m_objectGenerator(std::move(objectGenerator))
    {
        if (!m_objectGenerator)
            throw std::invalid_argument("objectGenerator");
    }

    // A pooled object, or a new one from the generator when the pool is empty.
    T GetObject()
    {
        {
            std::lock_guard lock(m_mutex);
            if (!m_objects.empty()) {
                T object = std::move(m_objects.back());
                m_objects.pop_back();
                return object;
            }
        }
        return m_objectGenerator();
    }

    void PutObject(T item)
    {
        std::lock_guard lock(m_mutex);
        m_objects.push_back(std::move(item));
    }

    void ClearPool()
    {
        std::vector<T> taken;
        {
            std::lock_guard lock(m_mutex);
            taken.swap(m_objects);
        }
    }

private:
    std::function<T()> m_objectGenerator;
    std::mutex m_mutex;
    std::vector<T> m_objects;
};

} // namespace Corvane::Common
