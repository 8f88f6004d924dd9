// Marks an object as a top and carries whether it is on the table (set and cleared by the arena).
#pragma once
#include "platform/core/GameObject.h"

class Spinner : public engine::Component {
public:
    bool insideTable = false;
};
