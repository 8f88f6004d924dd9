// Texture offset scrolling through the material's named floats.
#include "battle/UvScroll.h"
#include "platform/core/Time.h"
#include "platform/render/MeshRenderer.h"

// Sets the texture offset from total time rather than summed steps: at speed 0.5, four seconds
// give -2. Without a renderer or material nothing happens.
void UvScroll::Start() {
    if (!rend) rend = GetComponent<engine::MeshRenderer>();
}

void UvScroll::Update() {
    if (!rend || !rend->material()) return;
    float t = static_cast<float>(engine::Time::time);
    rend->material()->SetFloat("_MainTex_OffsetU", -t * scrollSpeed_u);
    rend->material()->SetFloat("_MainTex_OffsetV", -t * scrollSpeed_v);
}
