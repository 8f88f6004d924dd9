// Billboard turning.
#include "battle/BillBoard.h"
#include "platform/render/Camera.h"

// Re-aims the object at the main camera's position on update.
void BillBoard::Update() {
    if (engine::Camera* cam = engine::Camera::main()) transform().LookAt(cam->transform().position());
}
