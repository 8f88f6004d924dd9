// A ring of cannons on a top (the capture mode's set-up): each fires straight bullets outward once the fight is live.
#pragma once
#include "platform/core/GameObject.h"
#include <string>
#include <vector>

class Cannon : public engine::Component {
public:
    int power = 1;  // kept with the template; the shots do not use it
    float timeShoot = 0.0f;   // wait left before the next shot; 0 = may fire
    float delayShoot = 1.0f;
    std::string bullet;       // pooled bullet template
    bool isActive = false;
    bool isStarted = false;

    // The wait between two shots: the capture configuration's interval, else a tiny fraction of a frame
    // scaled by delayShoot (a shot nearly every frame).
    static float Interval(float delayShoot, float frameTime, const int* captureIntervalMs);

    void Init();
    void Deactivate();
    void Shoot();
    // The fight has begun: the cannon may fire.
    void OnStartGameHandler();

    void Update() override;
};

class CannonHolder : public engine::Component {
public:
    std::vector<engine::Ref<Cannon>> cannons;
    bool activated = false;

    void ActivateCannons();
    void DeactivateCannons();
    void DestroyCannons();
};
