// Pusher marking glow.
#include "battle/GimmickGlow.h"
#include "battle/AddForceGimmick.h"
#include "platform/render/MeshRenderer.h"

// Gives the marking its own material, then switches its emission with the pusher's cooling state.
void GimmickGlow::Start() {
    if (marking && marking->material()) {
        own_ = marking->material()->Clone();
        marking->setMaterial(own_);
    }
}

void GimmickGlow::Update() {
    if (!gimmick || !own_) return;
    bool lit = !gimmick->cooling;
    // known_ forces the first write, since lit_ starts false without having been applied.
    if (known_ && lit == lit_) return;
    known_ = true;
    lit_ = lit;
    own_->emission = lit ? activeGlow : glm::vec3(0.0f);
}
