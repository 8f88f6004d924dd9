// The autoplay finger: one swipe at a time, pressed, dragged and lifted like a thumb on the glass.
#include "tops/AutoplayFinger.h"
#include "platform/core/Random.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "state/DataConfig.h"
#include "tops/BattleHost.h"
#include "tops/PlayerMovement.h"
#include <algorithm>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace {
// Below the table's surface a top is falling, whatever the fall line says.
constexpr float kTableSurface = 0.0f;
// Where the thumb may be, in shares of the screen: above the bottom panel and gauge, below the top bar.
constexpr float kLeft = 0.12f, kRight = 0.88f, kBottom = 0.25f, kTop = 0.8f;
// A flick's last position is held for a couple of frames so the physics step sees it before the lift.
constexpr int kHoldFrames = 2;

glm::vec2 Flat(glm::vec3 v) { return {v.x, v.z}; }
}  // namespace

void AutoplayFinger::Start() {
    body_ = GetComponent<engine::Rigidbody>();
    // Its own stream from the run's seed: the game's draws (bot, wing) stay those of a run without it.
    rng_.seed(static_cast<std::uint32_t>(engine::Random::Seed() ^ 0x5eed17u));
}

void AutoplayFinger::OnDestroy() { Lift(); }

bool AutoplayFinger::Live() const {
    const BattleHost* host = BattleHost::Current();
    if (!profile || !body_ || !host || host->isEnded()) return false;
    const auto* pm = GetComponent<PlayerMovement>();
    // Frozen through Ready, and speed 0 once decided: a player waits for the release like anyone.
    return pm && pm->speed > 0.0f && !engine::HasFlag(body_->constraints(), engine::RigidbodyConstraints::FreezePosition);
}

autoplay::TableView AutoplayFinger::Look() const {
    autoplay::TableView v;
    const BattleHost* host = BattleHost::Current();
    // Seen from the table's centre, where the rim is the same distance every way.
    const glm::vec3 centre = host ? host->TableCentre() : glm::vec3(0.0f);
    v.self = Flat(body_->position() - centre);
    v.selfVelocity = Flat(body_->velocity());
    if (host) v.tableRadius = host->TableRadius();
    // On the bonus stage the rocks and chests ("Brick") are what the player goes for.
    for (const char* tag : {"Bot", "Brick"})
        for (engine::GameObject* bot : engine::GameObject::FindGameObjectsWithTag(tag)) {
            // A bot below the table's surface is falling: beaten, and a player chasing it would follow it off.
            // One still up there is worth going for, even past the edge (resting on a ring tile's corner, say):
            // it does not chase out there, so only the player can end such a battle.
            const glm::vec3 at = bot->transform().position() - centre;
            if (at.y < kTableSurface) continue;
            v.bots.push_back(Flat(at));
            const auto* rb = bot->GetComponent<engine::Rigidbody>();
            v.botVelocities.push_back(rb ? Flat(rb->velocity()) : glm::vec2(0.0f));
        }
    return v;
}

void AutoplayFinger::Lift() {
    if (!down_) return;
    engine::Input::InjectPointer(kFingerId, engine::TouchPhase::Ended, to_);
    down_ = false;
    swipeLength_ = 0.0f;
}

void AutoplayFinger::Update() {
    if (!Live()) {
        Lift();
        return;
    }
    const float dt = engine::Time::deltaTime;
    const float w = static_cast<float>(engine::Screen::width), h = static_cast<float>(engine::Screen::height);
    nextLook_ -= dt;
    if (down_) {
        swipeTime_ += dt;
        if (swipeTime_ < swipeLength_) {
            engine::Input::InjectPointer(kFingerId, engine::TouchPhase::Moved,
                                         glm::mix(from_, to_, swipeTime_ / swipeLength_));
        } else if (holdFrames_-- > 0) {
            engine::Input::InjectPointer(kFingerId, engine::TouchPhase::Moved, to_);
        } else {
            Lift();
        }
        return;
    }
    if (nextLook_ > 0.0f) return;
    std::uniform_real_distribution<float> wait(profile->lookMin, profile->lookMax);
    nextLook_ = wait(rng_);
    const std::optional<glm::vec2> change = autoplay::PlanSwipe(*profile, Look(), rng_);
    if (!change) return;
    // The top's drag gain as the upgrades and the brush set it now (Live() saw the steering).
    const float gain = GetComponent<PlayerMovement>()->speed;
    const float rate = static_cast<float>(Quorvane::DataConfig::Get_PlayerAddForceRate()) / 100.0f;
    glm::vec2 travel = autoplay::FingerTravel(*change, w, gain * rate);
    // A thumb reaches only so far in one swipe: a longer one is cut to what fits the screen.
    const glm::vec2 room{(kRight - kLeft) * w, (kTop - kBottom) * h};
    const float fit = std::min({1.0f, travel.x != 0.0f ? room.x / std::abs(travel.x) : 1.0f,
                                travel.y != 0.0f ? room.y / std::abs(travel.y) : 1.0f});
    travel *= fit;
    const glm::vec2 centre{0.5f * (kLeft + kRight) * w, 0.5f * (kBottom + kTop) * h};
    from_ = glm::clamp(centre - travel * 0.5f, glm::vec2(kLeft * w, kBottom * h), glm::vec2(kRight * w, kTop * h));
    to_ = from_ + travel;
    swipeTime_ = 0.0f;
    swipeLength_ = profile->swipeSeconds;
    holdFrames_ = kHoldFrames;
    down_ = true;
    engine::Input::InjectPointer(kFingerId, engine::TouchPhase::Began, from_);
}
