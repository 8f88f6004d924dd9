// Each icon is the skin's preview model seen from above the front by a camera used only for the texture.
#include "frontend/SkinIcons.h"
#include "common/ItemManager.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "tops/TopTemplates.h"
#include <map>

namespace {
std::map<std::string, unsigned>& Icons() {
    static std::map<std::string, unsigned> icons;  // textures outlive scenes: the window's context does
    return icons;
}

unsigned RenderIcon(const std::string& id) {
    // Far below the arena, so the menu camera never sees the model in the frame it exists.
    const glm::vec3 spot(0.0f, -200.0f, 0.0f);
    engine::GameObject* root = engine::GameObject::Create("SkinIcon");
    root->transform().setPosition(spot);
    engine::GameObject* top = TopTemplates::BuildPreview(id, &root->transform());
    top->transform().setLocalEulerAngles({0, 25, 0});
    engine::GameObject* camGo = engine::GameObject::Create("SkinIconCamera", &root->transform());
    auto* cam = camGo->AddComponent<engine::Camera>();
    cam->setEnabled(false);  // drawn by hand into the texture, never in the frame's own pass
    cam->fieldOfView = 30.0f;
    camGo->transform().setPosition(spot + glm::vec3(0.0f, 1.35f, -1.75f));
    camGo->transform().LookAt(spot + glm::vec3(0.0f, 0.02f, 0.0f));
    const unsigned tex = engine::Renderer::RenderToTexture(*cam, *root, SkinIcons::kSize);
    engine::GameObject::Destroy(root);
    return tex;
}
}  // namespace

unsigned SkinIcons::Get(const std::string& id) {
    auto it = Icons().find(id);
    return it == Icons().end() ? 0 : it->second;
}

int SkinIcons::RenderedCount() { return static_cast<int>(Icons().size()); }

void SkinIcons::Update() {
    if (engine::Renderer::headless() || !engine::Renderer::installed()) return;
    for (const ItemPage& page : ItemManager::AllFirstTab())
        for (const ItemInfo& item : page) {
            if (Icons().count(item.ID)) continue;
            const unsigned tex = RenderIcon(item.ID);
            Icons()[item.ID] = tex;  // a failed one (no room for its target) is not tried every frame
            return;
        }
}
