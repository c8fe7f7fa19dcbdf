#pragma once
// Cheap type queries for components: every class gets a small dense id the first time it is
// seen, and whether one class is (or derives from) another is worked out once with a
// dynamic_cast and remembered. A lookup is then two array reads instead of a walk of the
// class hierarchy. The table lives in one translation unit, so it stays one table whatever
// the libraries' symbol visibility.
#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace platform {

class TypeIds {
public:
    // The dense id of a class, assigned on first sight.
    static int Of(const std::type_info& type);
    // 1: an object of class `dynamicType` is a `target`; 0: it is not; -1: not known yet.
    static int8_t Known(int target, int dynamicType);
    static void Remember(int target, int dynamicType, bool is);
};

template <typename T>
int TypeIdOf() {
    static const int id = TypeIds::Of(typeid(T));
    return id;
}

// `object` as a T (a derived class, or an interface it implements), or nullptr. `Base` has
// typeId(), the dense id of the object's own class.
template <typename T, typename Base>
T* TypeCast(Base* object) {
    if constexpr (std::is_base_of_v<T, Base>) {
        return object;
    } else {
        if (!object) return nullptr;
        int target = TypeIdOf<T>(), own = object->typeId();
        int8_t known = TypeIds::Known(target, own);
        if (known < 0) {
            known = dynamic_cast<T*>(object) != nullptr;
            TypeIds::Remember(target, own, known);
        }
        if (!known) return nullptr;
        // A class below Base is reached by a fixed offset; an interface beside it is not.
        if constexpr (std::is_base_of_v<Base, T>)
            return static_cast<T*>(object);
        else
            return dynamic_cast<T*>(object);
    }
}

}  // namespace platform
