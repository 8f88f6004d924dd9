// Keeps a flat piece of scenery turned towards the main camera.
#pragma once
#include "platform/core/GameObject.h"

class BillBoard : public engine::Component {
public:
    void Update() override;
};
