// Light registration; the renderer asks for the main light each frame.
#include "platform/render/Light.h"
#include "platform/render/Registry.h"

namespace engine {

Light::Light() { Registry<Light>::Add(this); }
Light::~Light() { Registry<Light>::Remove(this); }

Light* Light::Main() {
    for (Light* l : Registry<Light>::All())
        if (!l->destroyed() && l->isActiveAndEnabled()) return l;
    return nullptr;
}

}  // namespace engine
