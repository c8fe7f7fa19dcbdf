/*
 * Holds the pending calls and their timing, and runs nothing until Tick is called. Cancelled
 * entries stay in the list until a Tick removes them, while Clear empties it at once.
 */
#pragma once
// Delayed calls by name, on scaled game time.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class Component;
struct ObjectLife;

class InvokeScheduler {
public:
    void Add(Component* host, const std::string& name, float delay, float repeat,
             std::function<void()> call);
    void Cancel(const Component* host, const std::string& name);
    void CancelAll(const Component* host);
    bool IsInvoking(const Component* host, const std::string& name) const;
    void Tick();
    void Clear() { calls_.clear(); }

private:
    struct Call {
        std::shared_ptr<ObjectLife> host;
        // Only compared for identity, never followed; whether the host still lives is read from
        // host.
        const Component* hostPtr;
        std::string name;
        double due;
        float repeat;  // <= 0: once
        std::function<void()> fn;
        bool cancelled = false;
        // Orders calls that share a due time.
        long serial;
    };
    std::vector<std::shared_ptr<Call>> calls_;
    long serial_ = 0;
};

}  // namespace platform
