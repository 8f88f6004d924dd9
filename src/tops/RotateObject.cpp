// Display spin, faster or slower with the brush's turn speed.
#include "tops/RotateObject.h"
#include "platform/core/Random.h"
#include "platform/core/Routine.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "state/Data.h"

void RotateObject::Start() {
    if (rotationType == RotationType::around && !copyAxisFromOtherObject) {
        axis = transform().up();
        StartRoutine(FlipAxis(this));
    }
}

engine::Routine RotateObject::FlipAxis(RotateObject* self) {
    // A lone orbiter changes its sense now and then so it does not look mechanical.
    for (;;) {
        co_await engine::Wait(engine::Random::Range(2.0f, 4.0f));
        const glm::vec3 up = self->transform().up();
        self->axis = engine::Random::Range(0, 2) == 0 ? up : -up;
    }
}

void RotateObject::Update() {
    _rotateSpeed = rotateSpeed * (static_cast<float>(Data::CurrBrushConfig.turnSpeed) / 100.0f) * engine::Time::deltaTime;
    if (rotationType == RotationType::self) {
        transform().Rotate({0.0f, _rotateSpeed, 0.0f});
    } else {
        const glm::vec3 a = copyAxisFromOtherObject ? copyAxisFromOtherObject->axis : axis;
        const glm::vec3 c = centerPoint ? centerPoint->position() : transform().position();
        transform().RotateAround(c, a, _rotateSpeed);
    }
}

void RotateObject::OnDestroy() { StopAllRoutines(); }
