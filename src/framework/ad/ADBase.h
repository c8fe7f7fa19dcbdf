#pragma once
// One ad unit: one object per network ad-unit id. It keeps an advert loaded in the
// background, shows it when asked and reports one result per show, always on the main
// thread.
#include <functional>
#include <memory>
#include <string>

namespace platform {
class Transform;
}

namespace LumBasic::AD {

class ADBase {
public:
    enum class Result { Success = 0, Fail = 1 };
    static constexpr const char* ResultName(Result r) {
        return r == Result::Success ? "Success" : "Fail";
    }

    ADBase() = default;
    ADBase(const ADBase&) = delete;
    ADBase& operator=(const ADBase&) = delete;
    virtual ~ADBase() = default;

    virtual bool CanPlay() const = 0;
    virtual std::string Id() const = 0;
    // Called by the unit's manager only.
    virtual void OnLoad() = 0;
    virtual void OnUpdate() = 0;
    virtual void OnUnLoad() = 0;
    // A request to show an advert; it may be shown later (see ADLoadCycle).
    virtual void Play() = 0;

    // Marks the unit; its manager unloads and drops it on its next update.
    void Unload() { __clear = true; }
    // Hands one result to OnResult on the main thread: at once when raised there, at the
    // next manager update when raised on an SDK thread.
    void SendResult(Result r);

    // The advertising framework's clock: real time since start, in seconds.
    static float Now();

    std::function<void(Result)> OnResult;
    bool __clear = false;

protected:
    // Wraps an SDK handler so that an answer arriving after the unit is gone reaches nobody.
    template <typename F>
    auto Guard(F f) {
        return [life = std::weak_ptr<ADBase*>(alive_), f = std::move(f)](auto&&... args) {
            if (life.lock()) f(std::forward<decltype(args)>(args)...);
        };
    }

private:
    // A result still queued when its unit is dropped finds it gone and is dropped too.
    std::shared_ptr<ADBase*> alive_ = std::make_shared<ADBase*>(this);
};

// The per-kind bases. PlayTimeOut: seconds a show request waits for an advert to become
// ready. minSwithDur: seconds a shown banner or native advert stays before it is replaced.
class ADRewardedVideo : public ADBase {
public:
    float PlayTimeOut = 10;
};

class ADInterstitialVideo : public ADBase {
public:
    float PlayTimeOut = 10;
};

class ADInterstitial : public ADBase {
public:
    float PlayTimeOut = 10;
};

class ADAppWall : public ADBase {};

class ADNative : public ADBase {
public:
    virtual void Close() = 0;
    float PlayTimeOut = 10;
    float minSwithDur = 20;
    // Where the advert's window is placed when shown; the ad center sets it before a show.
    platform::Transform* windowParent = nullptr;
};

class ADBanner : public ADBase {
public:
    virtual void Close() = 0;
    float PlayTimeOut = 10;
    float minSwithDur = 5;
};

}  // namespace LumBasic::AD
