#pragma once
// The shell's string-keyed object store with change notification. Main thread only.
#include <any>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>

#include "platform/core/Event.h"
#include "platform/core/Object.h"

namespace Korvo::Core {

class DataCenter {
public:
    enum class ChangeType { Add = 0, Change = 1, Remove = 2 };
    using Listener = platform::Event<const std::string&, const std::any&, ChangeType>;

    // Pointers count as the same object when they point at the same thing; any other value
    // is a new object each time it is set, so setting it again notifies a change. Scene
    // objects are kept as platform::Object* so that Get can hand them out as any type they
    // really are.
    template <typename T>
    void Set(const std::string& key, T v) {
        if constexpr (IsScenePointer<T>) {
            SetValue<platform::Object*>(key, static_cast<platform::Object*>(v));
        } else {
            SetValue<T>(key, std::move(v));
        }
    }

    // The stored value as T; T's empty value when the key is absent or holds null. A value
    // of another type throws (std::bad_any_cast, or std::bad_cast for a scene object).
    template <typename T>
    T Get(const std::string& key) const {
        auto it = datapool.find(key);
        if (it == datapool.end() || !it->second.has_value() ||
            it->second.type() == typeid(std::nullptr_t))
            return T{};
        if constexpr (IsScenePointer<T>) {
            platform::Object* obj = std::any_cast<platform::Object*>(it->second);
            if (!obj) return nullptr;
            T cast = dynamic_cast<T>(obj);
            if (!cast) throw std::bad_cast();
            return cast;
        } else {
            return std::any_cast<T>(it->second);
        }
    }

    bool Has(const std::string& key) const { return datapool.count(key) > 0; }
    void Remove(const std::string& key);
    void Clear();

    // OnChange add / remove.
    int AddOnChange(Listener::Handler h) { return onChange.Add(std::move(h)); }
    void RemoveOnChange(int token) { onChange.Remove(token); }

    const std::unordered_map<std::string, std::any>& entries() const { return datapool; }

private:
    template <typename T>
    static constexpr bool IsScenePointer =
        std::is_pointer_v<T>&& std::is_base_of_v<platform::Object, std::remove_pointer_t<T>>;

    template <typename T>
    void SetValue(const std::string& key, T v) {
        auto it = datapool.find(key);
        if (it != datapool.end()) {
            if constexpr (std::is_pointer_v<T>) {
                if (const T* old = std::any_cast<T>(&it->second); old && *old == v) return;
            }
            it->second = std::move(v);
            onChange.Invoke(key, it->second, ChangeType::Change);
            return;
        }
        auto& slot = datapool[key];
        slot = std::move(v);
        onChange.Invoke(key, slot, ChangeType::Add);
    }

    std::unordered_map<std::string, std::any> datapool;
    Listener onChange;
};

}  // namespace Korvo::Core
