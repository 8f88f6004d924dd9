// A wing drawn as one mesh: its pieces' meshes merged in the wing's frame, each piece in its own colour.
#pragma once
#include "platform/core/GameObject.h"

namespace WingMesh {

// (Re)builds the wing object's own renderer from the live pieces under it. The pieces keep their
// renderers, switched off, so each still says which material it wears; one draw call serves the wing.
void Rebuild(engine::GameObject* wing);

}  // namespace WingMesh
