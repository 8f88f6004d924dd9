// Each icon is the top's preview model seen from above the front by a camera used only for the texture.
#include "tops/SkinIcons.h"
#include "common/ItemManager.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Graphics.h"
#include "tops/TopTemplates.h"
#include <algorithm>
#include <cmath>
#include <map>

namespace {
std::map<std::string, unsigned>& Icons() {
    static std::map<std::string, unsigned> icons;  // textures outlive scenes: the window's context does
    return icons;
}

std::vector<std::string>& Queue() {
    static std::vector<std::string> ids;
    return ids;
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
    const unsigned tex = engine::Renderer::RenderToTexture(*cam, *root, SkinIcons::Size());
    engine::GameObject::Destroy(root);
    return tex;
}

bool RenderOne(const std::string& id) {
    if (Icons().count(id)) return false;
    Icons()[id] = RenderIcon(id);  // a failed one (no room for its target) is not tried every frame
    return true;
}
}  // namespace

int SkinIcons::Size() {
    const int size = static_cast<int>(std::lround(kReferencePixels * static_cast<float>(engine::Screen::height) / 1920.0f));
    // RenderToTexture needs a texture smaller than the screen.
    return std::clamp(size, 32, std::max(32, std::min(engine::Screen::width, engine::Screen::height) - 1));
}

unsigned SkinIcons::Get(const std::string& id) {
    auto it = Icons().find(id);
    return it == Icons().end() ? 0 : it->second;
}

int SkinIcons::RenderedCount() { return static_cast<int>(Icons().size()); }

void SkinIcons::RenderFirst(const std::vector<std::string>& ids) {
    // Every menu visit asks again: only what is neither rendered nor waiting joins, so the queue stays short
    // (and empty without a window, where nothing is ever rendered).
    if (engine::Renderer::headless()) return;
    for (const std::string& id : ids)
        if (!Icons().count(id) && std::find(Queue().begin(), Queue().end(), id) == Queue().end()) Queue().push_back(id);
}

void SkinIcons::Update() {
    if (engine::Renderer::headless() || !engine::Renderer::installed()) return;
    while (!Queue().empty()) {
        const std::string id = Queue().front();
        Queue().erase(Queue().begin());
        if (RenderOne(id)) return;
    }
    for (const ItemPage& page : ItemManager::AllFirstTab())
        for (const ItemInfo& item : page)
            if (RenderOne(item.ID)) return;
}

void SkinIconImage::Show(const std::string& id) {
    id_ = id;
    Apply();
}

void SkinIconImage::Update() {
    if (waiting_) Apply();
}

void SkinIconImage::Apply() {
    const unsigned tex = id_.empty() ? 0 : SkinIcons::Get(id_);
    if (image) {
        image->texture = tex;
        image->gameObject().SetActive(tex != 0);
    }
    if (fallback) fallback->SetActive(tex == 0 && !id_.empty());
    waiting_ = !id_.empty() && tex == 0 && !engine::Renderer::headless();
}
