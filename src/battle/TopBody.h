// Which top a contact with an arena volume belongs to: a top is many colliders, and only its body
// collider speaks for it, so a volume reacts once per top rather than once per wing piece.
#pragma once
#include "platform/core/GameObject.h"

// The top object (tagged "Player" or "Bot") whose body collider this is; null for anything else.
engine::GameObject* TopBodyOf(const engine::Collider& other);
