// Contacts of convex shapes resting on the flat top of a static table (cylinder or prism), without GJK.
#pragma once

class btCollisionDispatcher;

namespace engine {

// Every tip, body and wing hull of every top touches the table each substep, and Bullet's general convex
// test (GJK) costs about 11,000 instructions a call: most of a battle's physics. While a shape lies wholly
// over the flat part of a static cylinder's or hull's top face, its contact is the plane's: the shape's lowest point, straight up. Anywhere
// else (near the rounded rim, beside the side, under the table, against any cylinder that moves) the general
// test runs as before, into the same contact manifold.
namespace CylinderTopContact {
void Register(btCollisionDispatcher& dispatcher);
}

}  // namespace engine
