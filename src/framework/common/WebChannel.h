#pragma once
// POST of a byte body, either fire-and-forget or tracked until its answer; the owner
// pumps OnUpdate every frame.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class WebRequest;
}

namespace LumBasic::Common {

class WebChannel {
public:
    // Exactly one of the two is set: the error text, or the answer's bytes.
    using Callback = std::function<void(const std::optional<std::string>& error,
                                        const std::optional<std::vector<uint8_t>>& data)>;

    struct SendStruct {
        std::shared_ptr<platform::WebRequest> request;
        Callback callback;

        void Dispose();
    };

    static constexpr int TrackedTimeout = 15;
    static constexpr int UntrackedTimeout = 30;
    // Answers are a few bytes (an id and a short payload); a longer one is cut off.
    static constexpr size_t MaxAnswerBytes = 16 << 10;

    void Send(const std::string& url, std::vector<uint8_t> data, Callback callback);
    void OnUpdate();
    void Clear();

    size_t Tracked() const { return ssPool.size(); }

private:
    std::vector<SendStruct> ssPool;
};

}  // namespace LumBasic::Common
