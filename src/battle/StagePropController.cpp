// Decoration visibility, kept in step with the progress store's IsShowStageProp setting.
#include "battle/StagePropController.h"
#include "platform/render/MeshRenderer.h"
#include "state/Data.h"

// Sets the enabled flag on every mesh renderer at or below this object, inactive ones included:
// once from the stored setting in Start, then on each change while the subscription taken in
// OnEnable lasts.
void StagePropController::SwitchProps(bool value) {
    for (engine::MeshRenderer* r : gameObject().GetComponentsInChildren<engine::MeshRenderer>(true)) r->setEnabled(value);
}

void StagePropController::OnEnable() {
    subscription_ = Data::IsShowStagePropAction.Add([this](bool value) { SwitchProps(value); });
}

void StagePropController::OnDisable() {
    Data::IsShowStagePropAction.Remove(subscription_);
    subscription_ = 0;
}

void StagePropController::Start() { SwitchProps(Data::IsShowStageProp()); }
