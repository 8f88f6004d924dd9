// Counts hits on a top's wing pieces and breaks a wing from the hit piece outward.
#pragma once
#include "platform/core/GameObject.h"
#include "tops/EventDispatcher.h"
#include <string>
#include <vector>

class Turn;

class WingController : public engine::Component {
public:
    struct PointInfo {
        engine::Ref<engine::GameObject> point;
        int count = 0;
    };

    std::vector<std::string> BrokenPointPrefabs;  // debris templates
    std::string cannonPrefab, cannonHolderPrefab;
    bool canBreak = false;
    bool isPlayer = false;
    int wingSphereDestroyCount = 3;
    std::vector<PointInfo> WingLeftPointInfos, WingRightPointInfos;
    engine::Ref<engine::GameObject> _cannonHolder;
    Turn* turn = nullptr;  // on this same object: lives as long as we do

    // Called by the builder after every build.
    void setWingData(engine::GameObject* wingLeft, engine::GameObject* wingRight);
    // A piece of this top was hit; pieces of other wings, or already gone, are ignored.
    void Collided(engine::GameObject* point);
    // Breaks one wing from that entry to its tip; at most twelve debris bursts per break.
    void WingBreaks(int index, bool isWingLeft);
    void RemoveCannon();
    void OnClearDrawLineHandler(const ClearDrawLineEvent& e);

    void Start() override;
    void OnDestroy() override;
    bool WantsUpdate() const override { return false; }

private:
    EventDispatcher::Handle clearListener_ = 0;
};
