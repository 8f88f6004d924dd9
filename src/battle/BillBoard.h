// Keeps a flat piece of scenery turned towards the main camera.
// Not placed yet: the flat decorations of the bonus and endless arenas use it when those modes arrive.
#pragma once
#include "platform/core/GameObject.h"

class BillBoard : public engine::Component {
public:
    void Update() override;
};
