#pragma once
// A general trigger volume: enter, stay (each physics step inside) and exit
// events for objects carrying one of `tags`. With `once`, the first matching
// event of any of the three spends it for the component's life.
#include <string>
#include <vector>

#include "engine/core/AuthoredEvent.h"
#include "engine/core/Component.h"

namespace engine {
class Collider;
}

namespace Oskvane::GameKit {

class Trigger : public engine::Component {
public:
    bool once = false;
    std::vector<std::string> tags{"Player"};
    engine::AuthoredEvent<> onEnter;
    engine::AuthoredEvent<> onStay;
    engine::AuthoredEvent<> onExit;

    bool done() const { return done_; }

    void OnTriggerEnter(engine::Collider& other) override { Activate(onEnter, other); }
    void OnTriggerStay(engine::Collider& other) override { Activate(onStay, other); }
    void OnTriggerExit(engine::Collider& other) override { Activate(onExit, other); }
    void Activate(const engine::AuthoredEvent<>& event, engine::Collider& other);

private:
    bool done_ = false;
};

}  // namespace Oskvane::GameKit
