// Lookups of the well-known scene objects by tag; each call searches the scene afresh.
#pragma once
#include "platform/core/GameObject.h"

// Turns fixed tags into scene objects through FindWithTag and keeps no state of its own, so a
// caller that stores a result across a scene load must ask again. The tags are plain strings: a
// tag renamed in a scene still compiles here and only shows at run time.
class GameObjectManager {
public:
    static engine::GameObject* GameController() { return engine::GameObject::FindWithTag("GameController"); }
    static engine::GameObject* Player() { return engine::GameObject::FindWithTag("Player"); }
    static engine::GameObject* DrawLine() { return engine::GameObject::FindWithTag("DrawLine"); }
    static engine::GameObject* UICanvas() { return engine::GameObject::FindWithTag("UICanvas"); }
    static engine::GameObject* UICanvasWorldSpace() { return engine::GameObject::FindWithTag("UICanvasWorldSpace"); }
    static engine::GameObject* UICoin() { return engine::GameObject::FindWithTag("UICoin"); }
    static engine::GameObject* UIResult() { return engine::GameObject::FindWithTag("UIResult"); }
    static engine::GameObject* UIUpgrade() { return engine::GameObject::FindWithTag("UIUpgrade"); }
};
