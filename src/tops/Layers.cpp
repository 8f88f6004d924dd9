// Layer pairs switched off for the whole run.
#include "tops/Layers.h"
#include "platform/physics/Physics.h"

void Layers::Configure() {
    engine::Physics::IgnoreLayerCollision(Wing, TableVolume, true);
}
