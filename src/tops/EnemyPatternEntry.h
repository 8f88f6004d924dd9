// A marked zone of the arena: a bot driving to it takes its next action on arrival.
#pragma once
#include "platform/core/GameObject.h"
#include <vector>

class BotMovement;

class EnemyPatternEntry : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    // Bots with at least one collider inside the zone (tests and debugging).
    int BotsInside();

private:
    // A bot is many colliders (body, tip, every wing piece); it arrives once, when the first enters,
    // so a pattern of two zones in a row is not skipped by the rest of its pieces.
    struct Occupant {
        engine::Ref<BotMovement> bot;
        std::vector<engine::Ref<engine::Collider>> colliders;
    };
    std::vector<Occupant> inside_;
    void Prune();
};
