// Collision shapes on objects: solid or trigger, with friction and bounce; children of a body form one compound.
#pragma once
#include "platform/core/Bounds.h"
#include "platform/core/GameObject.h"
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

class btCollisionShape;
class btCollisionObject;

namespace engine {

class Rigidbody;

class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool t);
    // Material; two touching colliders use the average of their values.
    float friction() const { return friction_; }
    void setFriction(float f);
    float bounciness() const { return bounciness_; }
    void setBounciness(float b);

    // The body this collider moves with (on its object or an ancestor), null for a static collider.
    Rigidbody* attachedRigidbody() const;
    // World-space box around the shape; empty while the collider is not in the world.
    Bounds bounds() const;
    glm::vec3 center() const { return center_; }
    void setCenter(const glm::vec3& c);

    void OnEnable() override;
    void OnDisable() override;
    bool HearsContacts() const override { return false; }

protected:
    explicit Collider(const glm::vec3& center);
    // The shape in the collider's own frame, centred, with the transform's scale already applied.
    virtual std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& scale) const = 0;
    // Relative volume, used to share the body's mass between its colliders.
    virtual float Volume(const glm::vec3& scale) const = 0;
    void ShapeChanged();

private:
    friend class PhysicsImpl;
    glm::vec3 center_;
    bool isTrigger_ = false;
    float friction_ = 0.6f;
    float bounciness_ = 0.0f;

    bool registered_ = false;
    Rigidbody* owner_ = nullptr;
    int childIndex_ = -1;
    // Pose of the collider's transform in its owner's frame (in the world when static), as last seen.
    glm::vec3 relPos_{0.0f};
    glm::quat relRot_{1, 0, 0, 0};
    glm::vec3 relScale_{1.0f};
    glm::vec3 ownerScale_{1.0f};
    // What that pose was worked out from: the newest change of a transform between this collider and its
    // owner, and the world's tally of bodies added or removed (either can change the owner).
    unsigned long long chainVersion_ = 0, bodiesSeen_ = ~0ull;
    bool poseKnown_ = false;
    bool placeDirty_ = true;
    bool shapeDirty_ = true;
    glm::vec3 shapeScale_{0.0f};
    std::unique_ptr<btCollisionShape> shape_;
    // Its own collision object, when it is static or a trigger (solids of a body live in the compound).
    std::unique_ptr<btCollisionObject> object_;
    glm::vec3 offsetPos_{0.0f};  // shape centre in the owner's frame
    glm::quat offsetRot_{1, 0, 0, 0};
};

class BoxCollider : public Collider {
public:
    explicit BoxCollider(const glm::vec3& center = glm::vec3(0.0f), const glm::vec3& size = glm::vec3(1.0f))
        : Collider(center), size_(size) {}
    glm::vec3 size() const { return size_; }
    void setSize(const glm::vec3& s) { size_ = s; ShapeChanged(); }

protected:
    std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& scale) const override;
    float Volume(const glm::vec3& scale) const override;

private:
    glm::vec3 size_;
};

class SphereCollider : public Collider {
public:
    explicit SphereCollider(const glm::vec3& center = glm::vec3(0.0f), float radius = 0.5f)
        : Collider(center), radius_(radius) {}
    float radius() const { return radius_; }
    void setRadius(float r) { radius_ = r; ShapeChanged(); }

protected:
    std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& scale) const override;
    float Volume(const glm::vec3& scale) const override;

private:
    float radius_;
};

class CapsuleCollider : public Collider {
public:
    // direction: 0 = x, 1 = y, 2 = z; height is the full length, caps included.
    explicit CapsuleCollider(const glm::vec3& center = glm::vec3(0.0f), float radius = 0.5f, float height = 2.0f,
                             int direction = 1)
        : Collider(center), radius_(radius), height_(height), direction_(direction < 0 || direction > 2 ? 1 : direction) {}
    float radius() const { return radius_; }
    void setRadius(float r) { radius_ = r; ShapeChanged(); }
    float height() const { return height_; }
    void setHeight(float h) { height_ = h; ShapeChanged(); }
    int direction() const { return direction_; }

protected:
    std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& scale) const override;
    float Volume(const glm::vec3& scale) const override;

private:
    float radius_;
    float height_;
    int direction_;
};

class CylinderCollider : public Collider {
public:
    // Axis along local y; height is the full length.
    explicit CylinderCollider(const glm::vec3& center = glm::vec3(0.0f), float radius = 0.5f, float height = 1.0f)
        : Collider(center), radius_(radius), height_(height) {}
    float radius() const { return radius_; }
    void setRadius(float r) { radius_ = r; ShapeChanged(); }
    float height() const { return height_; }
    void setHeight(float h) { height_ = h; ShapeChanged(); }

protected:
    std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& scale) const override;
    float Volume(const glm::vec3& scale) const override;

private:
    float radius_;
    float height_;
};

// The convex hull of the given points (local space).
class MeshCollider : public Collider {
public:
    explicit MeshCollider(std::vector<glm::vec3> points = {}) : Collider(glm::vec3(0.0f)), points_(std::move(points)) {}
    const std::vector<glm::vec3>& points() const { return points_; }
    void setPoints(std::vector<glm::vec3> p) { points_ = std::move(p); ShapeChanged(); }

protected:
    std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& scale) const override;
    float Volume(const glm::vec3& scale) const override;

private:
    std::vector<glm::vec3> points_;
};

// Spheres of one radius at the given points, colliding as their rounded convex hull: one shape where a
// chain of spheres would be as many shapes (and as many contact pairs). Points and radius are local.
class SphereHullCollider : public Collider {
public:
    explicit SphereHullCollider(std::vector<glm::vec3> centres = {}, float radius = 0.5f);
    // The centres in the object's frame.
    std::vector<glm::vec3> centres() const;
    float radius() const { return radius_; }
    void setCentres(std::vector<glm::vec3> c);

protected:
    std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& scale) const override;
    // The spheres' own volume, so a body's mass is shared as it was between the separate spheres.
    float Volume(const glm::vec3& scale) const override;

private:
    // Kept about their centroid, which becomes the collider's centre: the body then sees the mass of the
    // spheres where they are, not at the object's origin.
    std::vector<glm::vec3> centres_;
    float radius_;
};

}  // namespace engine
