// The preview top is rebuilt rather than recoloured: a skin is a whole template, and the new top's wing
// builder picks the drawn stroke up again from Data::WingPoints.
#include "frontend/PreviewSkin.h"
#include "platform/core/GameObject.h"
#include "tops/TopTemplates.h"

namespace preview_skin {

bool Show(const std::string& skinId) {
    engine::GameObject* root = engine::GameObject::Find("PreviewTopRoot");
    if (!root) return false;
    if (engine::Transform* old = root->transform().Find("PreviewTop")) {
        old->gameObject().name = "PreviewTopOld";  // the new one must be the only one found by name
        engine::GameObject::Destroy(&old->gameObject());
    }
    return TopTemplates::BuildPreview(skinId, &root->transform()) != nullptr;
}

}  // namespace preview_skin
