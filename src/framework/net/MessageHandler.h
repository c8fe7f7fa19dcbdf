#pragma once
// A message callback that remembers its target object and method, so that unregistering
// removes the callback equal by both, like a delegate.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <typeinfo>

namespace LumBasic::Net {

class MessageHandler {
public:
    using Fn = std::function<void(std::span<const uint8_t>)>;

    MessageHandler() = default;
    // A free callback; it equals only handlers made with the same target and key.
    MessageHandler(const void* target, const void* key, Fn fn, std::string name = {})
        : target_(target), method_(key), fn_(std::move(fn)), name_(std::move(name)) {}

    template <auto Method, typename T>
    static MessageHandler Of(T* target) {
        return MessageHandler(
            target, &kMethodTag<Method>,
            [target](std::span<const uint8_t> data) { (target->*Method)(data); }, typeid(T).name());
    }

    void operator()(std::span<const uint8_t> data) const { fn_(data); }
    explicit operator bool() const { return static_cast<bool>(fn_); }
    bool operator==(const MessageHandler& o) const {
        return target_ == o.target_ && method_ == o.method_;
    }
    const std::string& Name() const { return name_; }

private:
    template <auto Method>
    static constexpr char kMethodTag = 0;

    const void* target_ = nullptr;
    const void* method_ = nullptr;
    Fn fn_;
    std::string name_;
};

}  // namespace LumBasic::Net
