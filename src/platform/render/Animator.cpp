/*
 * Reads keyframe clips from JSON and plays them on an object and its children. Deserialize fills
 * the state table with clips that are either loaded through an asset group or owned by the
 * animator, and Start plays the default state unless one was already chosen. Update then advances
 * time_, and Apply samples the curves at that time and writes them to transforms and colour
 * targets. Play also calls Apply, so a new state's pose shows without waiting for the next Update.
 */
#include "platform/render/Animator.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/assets/AssetGroup.h"
#include "platform/assets/Content.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace platform {

PLATFORM_COMPONENT(Animator);

namespace {
// Nothing reads the value; initialising it runs the registration during static initialisation.
[[maybe_unused]] const bool registered = [] {
    AssetLoaders::Register(typeid(AnimationClip), AnimationClip::Load);
    return true;
}();
}  // namespace

void AnimationCurve::Evaluate(float t, float out[4]) const {
    // A curve without keys leaves out as the caller filled it, which for Apply means 0, 0, 0, 1.
    if (keys.empty()) return;
    // Finds the first key later than t, so b is the next key and a the last one at or before t.
    // With keys 10 at time 0 and 20 at time 2, t = 0.5 gives k = 0.25 and the value 12.5.
    auto it = std::upper_bound(keys.begin(), keys.end(), t,
                               [](float v, const Keyframe& k) { return v < k.time; });
    const Keyframe& b = it == keys.end() ? keys.back() : *it;
    const Keyframe& a = it == keys.begin() ? keys.front() : *(it - 1);
    float span = b.time - a.time;
    // Before the first key or after the last, a and b are the same key, so the span is 0 and k = 1
    // yields that key's value without dividing by zero.
    float k = span > 1e-6f ? Mathf::Clamp01((t - a.time) / span) : 1;
    for (int i = 0; i < 4; ++i)
        out[i] = a.value[i] + (b.value[i] - a.value[i]) * k;
}

// On failure the clip may already hold the new length and the curves read so far, so Load and
// Deserialize both discard it when this returns false.
bool AnimationClip::Read(const nlohmann::json& j, std::string& error) {
    if (!j.is_object()) {
        error = "a clip is an object";
        return false;
    }
    Fields f(j, "");
    f.Get("length", length);
    f.Get("loop", loop);
    curves.clear();
    if (!j.contains("curves")) return true;
    if (!j["curves"].is_array()) {
        error = "\"curves\" must be an array";
        return false;
    }
    static const std::map<std::string, AnimProperty> props = {{"position", AnimProperty::Position},
                                                              {"rotation", AnimProperty::Rotation},
                                                              {"scale", AnimProperty::Scale},
                                                              {"color", AnimProperty::Color}};
    for (auto& c : j["curves"]) {
        AnimationCurve curve;
        Fields cf(c, "");
        cf.Get("path", curve.path);
        std::string prop = cf.Value<std::string>("property", "position");
        auto p = props.find(prop);
        if (p == props.end()) {
            error = "unknown property \"" + prop + "\"";
            return false;
        }
        curve.property = p->second;
        if (!c.contains("keys") || !c["keys"].is_array()) {
            error = "a curve needs \"keys\"";
            return false;
        }
        for (auto& k : c["keys"]) {
            std::vector<float> v;
            if (!Fields::Read(k, v) || v.size() < 2) {
                error = "a key is [time, values...]";
                return false;
            }
            Keyframe kf;
            kf.time = v[0];
            // The fourth value defaults to 1, so the colour key [0.5, 1, 0, 0] is opaque red at
            // time 0.5. Other values left out stay 0, and those past the fourth are ignored.
            kf.value[3] = 1;
            for (size_t i = 1; i < v.size() && i <= 4; ++i)
                kf.value[i - 1] = v[i];
            curve.keys.push_back(kf);
        }
        // Evaluate's binary search needs the keys in time order. Keys with equal times keep their
        // order in the file, which makes a step: the curve runs up to the first of them and
        // continues from the last.
        std::stable_sort(curve.keys.begin(), curve.keys.end(),
                         [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
        curves.push_back(std::move(curve));
    }
    return true;
}

std::unique_ptr<Asset> AnimationClip::Load(const std::string& path, AssetGroup&) {
    auto file = Content::Resolve(path, {".anim.json", ".json"});
    if (!file) {
        Log::Error("no animation clip \"" + path + "\" in the content");
        return nullptr;
    }
    auto j = Content::ReadJson(*file);
    if (!j) return nullptr;
    auto clip = std::make_unique<AnimationClip>();
    std::string error;
    if (!clip->Read(*j, error)) {
        Log::Error(file->string() + ": " + error);
        return nullptr;
    }
    return clip;
}

void Animator::AddState(const std::string& name, AnimationClip* clip, float stateSpeed,
                        const std::string& next) {
    states_[name] = {name, clip, stateSpeed, next};
}

void Animator::Play(const std::string& state, int, float normalizedTime) {
    auto it = states_.find(state);
    if (it == states_.end()) {
        Log::Warning("animator on " + name() + " has no state \"" + state + "\"");
        return;
    }
    current_ = state;
    playing_ = &it->second;
    finished_ = false;
    float len = it->second.clip ? it->second.clip->length : 0;
    // Converts to the clip's own seconds: 0.5 of a clip of length 2 starts at 1. A state without a
    // clip starts at 0 and stays current until another Play, because Update returns early for it
    // and never reaches its next.
    time_ = normalizedTime * len;
    Apply();
}

float Animator::normalizedTime() const {
    if (!playing_ || !playing_->clip || playing_->clip->length <= 0) return 0;
    return time_ / playing_->clip->length;
}

void Animator::Start() {
    if (current_.empty() && !defaultState.empty()) Play(defaultState);
}

void Animator::Update() {
    const State* state = playing_;
    if (!state || finished_ || !state->clip) return;
    const AnimationClip& clip = *state->clip;
    time_ += Time::deltaTime() * speed * state->speed;
    if (!clip.loop && time_ >= clip.length) {
        // The overshoot is dropped and the exact last frame applied before moving on, since the
        // next state may not animate the same targets. The next state starts from its beginning.
        time_ = clip.length;
        Apply();
        // Must come before Play, which clears the flag for the new state. If next names an unknown
        // state, Play changes nothing, so the flag stays set and the last frame holds.
        finished_ = true;
        if (!state->next.empty()) Play(state->next);
        return;
    }
    Apply();
}

void Animator::Apply() {
    if (!playing_ || !playing_->clip) return;
    const AnimationClip& clip = *playing_->clip;
    // Only the sampling time wraps: with length 1 and time_ at 2.5, the curves are read at 0.5
    // while normalizedTime still reports 2.5.
    float t = clip.loop && clip.length > 0 ? std::fmod(time_, clip.length) : time_;
    for (auto& curve : clip.curves) {
        Transform* target = curve.path.empty() ? transform() : transform()->Find(curve.path);
        // A curve whose child is not found is skipped; the clip's other curves still apply.
        if (!target) continue;
        float v[4] = {0, 0, 0, 1};
        curve.Evaluate(t, v);
        switch (curve.property) {
            case AnimProperty::Position:
                target->set_localPosition({v[0], v[1], v[2]});
                break;
            case AnimProperty::Rotation:
                target->set_localEulerAngles({v[0], v[1], v[2]});
                break;
            case AnimProperty::Scale:
                target->set_localScale({v[0], v[1], v[2]});
                break;
            case AnimProperty::Color:
                for (auto& c : target->gameObject()->components())
                    if (auto* ct = TypeCast<ColorTarget>(c.get()))
                        ct->set_animatedColor({v[0], v[1], v[2], v[3]});
                break;
        }
    }
}

void Animator::Deserialize(const Fields& f) {
    f.Get("speed", speed);
    f.Get("defaultState", defaultState);
    // Without a "states" entry, states added from code are left alone.
    if (!f.Has("states")) return;
    if (!f.json()["states"].is_array()) {
        f.Report("\"states\" must be an array");
        return;
    }
    for (auto& s : f.json()["states"]) {
        Fields sf(s, f.file(), f.root(), f.group());
        std::string stateName = sf.Value<std::string>("name", "");
        AnimationClip* clip = nullptr;
        if (s.contains("clip") && s["clip"].is_string()) {
            AssetGroup& g = f.group() ? *f.group() : Resources::Group();
            clip = g.Load<AnimationClip>(s["clip"].get<std::string>());
        } else if (s.contains("clip")) {
            // An inline clip belongs to no asset group, so ownClips_ keeps it alive for the raw
            // pointer in State. If it cannot be read, the error is reported and a named state is
            // still added, without a clip.
            auto own = std::make_unique<AnimationClip>();
            std::string error;
            if (own->Read(s["clip"], error)) {
                clip = own.get();
                ownClips_.push_back(std::move(own));
            } else {
                f.Report("state \"" + stateName + "\": " + error);
            }
        }
        if (stateName.empty()) {
            f.Report("an animator state needs a name");
            continue;
        }
        AddState(stateName, clip, sf.Value("speed", 1.0f), sf.Value<std::string>("next", ""));
    }
}

}  // namespace platform
