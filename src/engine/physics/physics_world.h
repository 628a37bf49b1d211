// Trigger volumes and moving bodies: contact-begin detection once per physics step.
#pragma once

namespace engine {

class Scene;
class GameObject;

// What a trigger-contact hook learns about the other side.
struct Collider {
    GameObject* gameObject = nullptr;
};

class PhysicsWorld {
public:
    // The trigger pass of one physics step.
    void Step(Scene& scene);
};

}  // namespace engine
