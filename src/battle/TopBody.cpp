// Body collider to top object.
#include "battle/TopBody.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

// Checks the collider's own tag first, then the tag of its rigidbody's object, or of its own
// object without one, so a "Body" on anything else gives null.
engine::GameObject* TopBodyOf(const engine::Collider& other) {
    if (!other.CompareTag("Body") && !other.CompareTag("Player") && !other.CompareTag("Bot")) return nullptr;
    engine::Rigidbody* rb = other.attachedRigidbody();
    engine::GameObject& top = rb ? rb->gameObject() : other.gameObject();
    if (!top.CompareTag("Player") && !top.CompareTag("Bot")) return nullptr;
    return &top;
}
