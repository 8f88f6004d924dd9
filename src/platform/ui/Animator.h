// A small animation controller: bool and trigger parameters switch between named clips, and a clip
// is a C++ function of normalized time that poses the element (position, scale, alpha).
#pragma once
#include "platform/core/GameObject.h"
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine::ui {

struct AnimationClip {
    std::string name;
    float length = 1.0f;  // seconds
    bool loop = false;
    std::function<void(GameObject&, float normalizedTime)> apply;
};

// From a clip (empty: any clip) to another when its condition holds: a bool equal to a value, a
// trigger that is set (and consumed), or with neither, once the source clip has played to its end.
struct AnimatorTransition {
    std::string from;
    std::string to;
    std::string parameter;
    bool isTrigger = false;
    bool value = true;
};

enum class AnimatorUpdateMode { Normal, UnscaledTime };

class Animator : public Component {
public:
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    float speed = 1.0f;

    void AddClip(AnimationClip clip);
    void AddTransition(AnimatorTransition t);
    // The clip that plays first (when none is set, the first one added).
    void SetDefaultClip(const std::string& name) { defaultClip_ = name; }

    void SetBool(const std::string& name, bool v) { bools_[name] = v; }
    bool GetBool(const std::string& name) const;
    void SetTrigger(const std::string& name) { triggers_[name] = true; }
    void ResetTrigger(const std::string& name) { triggers_.erase(name); }
    // Jumps to a clip at its start; an unknown name logs an error and changes nothing.
    void Play(const std::string& name);
    const std::string& GetCurrentClip() const { return current_; }
    float normalizedTime() const;  // 0..1 (past 1 counts loops) of the current clip
    bool HasClip(const std::string& name) const { return clips_.count(name) > 0; }

    void Start() override;
    void Update() override;

private:
    void Enter(const std::string& name);
    void Apply();
    bool Passes(const AnimatorTransition& t, bool finished);

    std::map<std::string, AnimationClip> clips_;
    std::vector<std::string> order_;
    std::vector<AnimatorTransition> transitions_;
    std::map<std::string, bool> bools_;
    std::map<std::string, bool> triggers_;
    std::string defaultClip_;
    std::string current_;
    float time_ = 0.0f;
};

// Ready-made clip poses over normalized time with an ease-out; each sets absolute values.
namespace clips {
std::function<void(GameObject&, float)> Move(glm::vec2 from, glm::vec2 to);     // anchoredPosition
std::function<void(GameObject&, float)> Scale(float from, float to);            // local scale
std::function<void(GameObject&, float)> Fade(float from, float to);             // canvas group alpha
// Several poses at once (a popup that scales and fades in).
std::function<void(GameObject&, float)> All(std::vector<std::function<void(GameObject&, float)>> parts);
// The look's standard ease: ease-out with a small overshoot.
float EaseOutBack(float t);
}  // namespace clips

}  // namespace engine::ui
