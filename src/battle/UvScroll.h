// Scrolls its material's main texture offset over time (flowing water, moving belts).
// Not placed yet: the arenas' scrolling surfaces (water, conveyors, pusher arrows) take it once a shader reads the offset.
#pragma once
#include "platform/core/GameObject.h"

namespace engine { class MeshRenderer; }

class UvScroll : public engine::Component {
public:
    float scrollSpeed_u = 0.5f;
    float scrollSpeed_v = 0.5f;
    engine::Ref<engine::MeshRenderer> rend;

    void Start() override;
    void Update() override;
};
