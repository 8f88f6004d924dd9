// The directional light of a scene: its transform's +z is the direction the light travels.
#pragma once
#include "platform/core/GameObject.h"

namespace engine {

class Light : public Component {
public:
    enum class Type { Directional };

    Light();
    ~Light() override;

    Type type = Type::Directional;
    glm::vec4 color{1.0f, 0.97f, 0.92f, 1.0f};
    float intensity = 1.0f;

    // The first active and enabled light; the renderer lights with this one.
    static Light* Main();

};

}  // namespace engine
