#pragma once
// Plays named states, each a keyframe clip that moves, turns, scales or tints the object
// and its children. A state that does not loop holds its last frame, or moves on to its
// `next` state.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/assets/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/ColorTarget.h"

namespace platform {

enum class AnimProperty { Position = 0, Rotation = 1, Scale = 2, Color = 3 };

struct Keyframe {
    float time = 0;
    float value[4] = {0, 0, 0, 0};  // xyz (rotation: Euler degrees), or rgba
};

struct AnimationCurve {
    std::string path;  // child path from the animator's object; "" is the object itself
    AnimProperty property = AnimProperty::Position;
    std::vector<Keyframe> keys;  // sorted by time
    // Linear interpolation between the keys around `t`; the ends hold outside.
    void Evaluate(float t, float out[4]) const;
};

class AnimationClip : public Asset {
public:
    float length = 1;
    bool loop = false;
    std::vector<AnimationCurve> curves;
    // {"length", "loop", "curves": [{"path", "property": "position"|"rotation"|"scale"|
    //  "color", "keys": [[t, x, y, z(, w)], ...]}]}; false with `error` for a bad clip.
    bool Read(const nlohmann::json& j, std::string& error);
    static std::unique_ptr<Asset> Load(const std::string& path, class AssetGroup& group);
};

class Animator : public Component {
public:
    struct State {
        std::string name;
        AnimationClip* clip = nullptr;
        float speed = 1;
        std::string next;  // played when a non-looping clip ends
    };
    float speed = 1;
    std::string defaultState;

    void AddState(const std::string& name, AnimationClip* clip, float speed = 1,
                  const std::string& next = "");
    // Starts `state` from the normalised time given (0 = its start). Unknown names are
    // logged and change nothing.
    void Play(const std::string& state, int layer = -1, float normalizedTime = 0);
    bool HasState(const std::string& state) const { return states_.count(state) > 0; }
    const std::string& currentState() const { return current_; }
    bool IsName(const std::string& state) const { return current_ == state; }
    // Time through the current state's clip: 1 at its end (beyond 1 for a loop's later rounds).
    float normalizedTime() const;
    bool isPlaying() const { return !current_.empty() && !finished_; }

    void Start() override;
    void Update() override;
    void Deserialize(const Fields& f) override;

private:
    void Apply();
    std::map<std::string, State> states_;
    std::vector<std::unique_ptr<AnimationClip>> ownClips_;
    std::string current_;
    // current_'s entry, so a frame does not look it up by name: states are only ever added
    // or overwritten in place, so the entry stays where it is.
    const State* playing_ = nullptr;
    float time_ = 0;
    bool finished_ = false;
};

}  // namespace platform
