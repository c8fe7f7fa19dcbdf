#pragma once
// Base of everything that lives in a scene. Code that keeps another object holds a Ref<T>,
// a weak handle that reads null from the moment the object is destroyed.
#include <memory>
#include <string>

namespace platform {

struct ObjectLife {
    class Object* ptr = nullptr;
    bool alive = true;
};

class Object {
public:
    Object() : life_(std::make_shared<ObjectLife>()) { life_->ptr = this; }
    virtual ~Object() {
        life_->alive = false;
        life_->ptr = nullptr;
    }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // True once Destroy was called, even before the end of the frame frees the object.
    // Kept inline as well as in the shared record: the engine asks this of every object it
    // visits, and the record is one pointer further away.
    bool IsDestroyed() const { return destroyed_; }
    const std::shared_ptr<ObjectLife>& life() const { return life_; }

protected:
    void MarkDestroyed() {
        destroyed_ = true;
        life_->alive = false;
    }

private:
    std::shared_ptr<ObjectLife> life_;
    bool destroyed_ = false;
};

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* obj) {
        if (obj) life_ = static_cast<const Object*>(obj)->life();
    }
    template <typename U>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    T* get() const {
        if (!life_ || !life_->alive || !life_->ptr) return nullptr;
        return static_cast<T*>(life_->ptr);
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { life_.reset(); }

private:
    std::shared_ptr<ObjectLife> life_;
};

}  // namespace platform
