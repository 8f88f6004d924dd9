// Lights a pusher's marking while it is active, so players can see when the zone will shove them.
#pragma once
#include "platform/core/GameObject.h"
#include <glm/glm.hpp>
#include <memory>

namespace engine { class Material; class MeshRenderer; }
class AddForceGimmick;

class GimmickGlow : public engine::Component {
public:
    engine::Ref<AddForceGimmick> gimmick;
    engine::Ref<engine::MeshRenderer> marking;
    glm::vec3 activeGlow{0.35f};

    void Start() override;
    void Update() override;

private:
    std::shared_ptr<engine::Material> own_;  // a copy, so zones do not light each other
    bool lit_ = false;
    bool known_ = false;
};
