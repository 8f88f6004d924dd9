// Repeating and patterned vibrations of the battle: break pulses, the hit buzz, the win confetti.
#pragma once
#include "platform/core/GameObject.h"
#include <cstdint>

class HandleVibrations : public engine::Component {
public:
    static inline HandleVibrations* instance = nullptr;
    bool IsStart = false;  // a repeating vibration is running

    // All of these use the scene's instance (made on first use) and do nothing with vibration off.
    // Light-impact pulses every t seconds until stopped (or, with timeOut > 0, for timeOut seconds).
    static void StartVibration(float t);
    static void StartVibration(float t, float timeOut);
    static void StopVibration();
    // One hit buzz, of the preset the tunable "Quorvane_HapticTypes_Hit" names.
    static void Onetime();
    // The win screen's pattern: seven medium pulses over 1.1 s.
    static void VibrateConfetti0();

    // The preset number a hit plays for a tunable value: 0..6 as they are, anything else light impact.
    static int HitTypeNum(int tunable);
    static HandleVibrations* Ensure();

    void Awake() override;
    void OnDestroy() override;

private:
    std::uint64_t run_ = 0;  // which repeating vibration a stop or time-out belongs to
};
