// Vibration patterns as routines on game time, so they stretch with slow motion like the break they mark.
#include "common/HandleVibrations.h"
#include "common/Global.h"
#include "platform/core/Routine.h"
#include "state/Data.h"
#include "state/DataConfig.h"
#include <array>

namespace {

constexpr int kLightImpact = 4;
constexpr int kMediumImpact = 5;

engine::Routine Pulses(HandleVibrations* self, float t, const std::uint64_t* run, std::uint64_t mine) {
    while (self->IsStart && *run == mine) {
        Global::VibrationHaptic(kLightImpact);
        co_await engine::Wait(t);
    }
}

engine::Routine TimeOut(HandleVibrations* self, float timeOut, const std::uint64_t* run, std::uint64_t mine) {
    co_await engine::Wait(timeOut);
    // A later vibration started after a stop must not be cut short by this older time-out.
    if (*run == mine) self->IsStart = false;
}

engine::Routine Confetti() {
    static constexpr std::array<float, 7> kAt{0.0f, 0.2f, 0.5f, 0.65f, 0.8f, 0.95f, 1.1f};
    float now = 0.0f;
    for (float at : kAt) {
        if (at > now) co_await engine::Wait(at - now);
        now = at;
        Global::VibrationHaptic(kMediumImpact);
    }
}

}  // namespace

HandleVibrations* HandleVibrations::Ensure() {
    if (instance) return instance;
    return engine::GameObject::Create("HandleVibrations")->AddComponent<HandleVibrations>();
}

void HandleVibrations::Awake() {
    if (!instance) instance = this;
}

void HandleVibrations::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void HandleVibrations::StartVibration(float t) { StartVibration(t, 0.0f); }

void HandleVibrations::StartVibration(float t, float timeOut) {
    if (!Data::IsVibrationOn()) return;
    HandleVibrations* self = Ensure();
    if (self->IsStart) return;
    // A non-positive period pulses once a frame, the fastest a routine can go.
    if (t < 0.0f) t = 0.0f;
    self->IsStart = true;
    std::uint64_t mine = ++self->run_;
    self->StartRoutine(Pulses(self, t, &self->run_, mine));
    if (timeOut > 0.0f) self->StartRoutine(TimeOut(self, timeOut, &self->run_, mine));
}

void HandleVibrations::StopVibration() {
    if (!Data::IsVibrationOn() || !instance) return;
    instance->IsStart = false;
}

int HandleVibrations::HitTypeNum(int tunable) { return tunable >= 0 && tunable <= 6 ? tunable : kLightImpact; }

void HandleVibrations::Onetime() {
    if (!Data::IsVibrationOn()) return;
    Global::VibrationHaptic(HitTypeNum(Quorvane::DataConfig::Get_Quorvane_HapticTypes_Hit()));
}

void HandleVibrations::VibrateConfetti0() {
    if (!Data::IsVibrationOn()) return;
    HandleVibrations* self = Ensure();
    self->IsStart = false;
    ++self->run_;
    self->StartRoutine(Confetti());
}
