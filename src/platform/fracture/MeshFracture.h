// Splits the meshes of an object into loose physics pieces under a given parent.
#pragma once
#include "platform/core/GameObject.h"
#include <glm/glm.hpp>

namespace engine {

// Put it on a child of the object to be broken: Fracture() breaks the meshes of that object
// (its parent, the "target"), hides them, and drops the pieces under `piecesParent`.
class MeshFracture : public Component {
public:
    int piecesPerMesh = 6;      // clusters per mesh renderer
    int maxPieces = 28;         // across the whole object, so a big bot stays cheap
    float pieceMass = 0.05f;
    float burstSpeed = 4.0f;    // outward speed of the pieces from the object's centre
    float pieceLifetime = 6.0f; // seconds of game time before the pieces are cleaned up (0 keeps them)

    // Returns the number of pieces made (0 when there was nothing to break).
    int Fracture(Transform* piecesParent);
};

}  // namespace engine
