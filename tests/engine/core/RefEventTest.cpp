// References to destroyed objects and multicast events.
#include <gtest/gtest.h>

#include "engine/core/Event.h"
#include "support/EngineFixture.h"
#include "support/Probe.h"

using namespace engine;
using gctest::Probe;

class Listener : public Behaviour {
public:
    int calls = 0;
    void OnThing(int n) { calls += n; }
    void Other(int) {}
};

class RefsAndEvents : public gctest::EngineFixture {};

TEST_F(RefsAndEvents, ARefKnowsItsTargetIsGone) {
    LoadSceneText("objects: [{name: A}]");
    Ref<SceneObject> a = Find("A");
    Ref<SceneObject> copy = a;  // NOLINT(performance-unnecessary-copy-initialization): a copy is what is tested
    Ref<SceneObject> empty;
    EXPECT_TRUE(a);
    EXPECT_FALSE(empty);
    EXPECT_THROW(static_cast<void>(empty->name), MissingObject);
    Destroy(a.get());
    Frames(1);
    EXPECT_FALSE(copy);
    EXPECT_EQ(copy.get(), nullptr);
}

TEST_F(RefsAndEvents, ListenersByIdentityDuplicatesAndDestruction) {
    LoadSceneText("objects: [{name: A}, {name: B}]");
    auto* la = Find("A")->AddComponent<Listener>();
    auto* lb = Find("B")->AddComponent<Listener>();
    Event<int> ev;
    ev.Subscribe(la, &Listener::OnThing);
    ev.Subscribe(la, &Listener::OnThing);  // twice: runs twice
    ev.Subscribe(lb, &Listener::OnThing);
    ev.Invoke(1);
    EXPECT_EQ(la->calls, 2);
    EXPECT_EQ(lb->calls, 1);
    ev.Unsubscribe(la, &Listener::Other);    // not subscribed: nothing changes
    ev.Unsubscribe(la, &Listener::OnThing);  // removes one of the two
    ev.Invoke(1);
    EXPECT_EQ(la->calls, 3);
    Destroy(&lb->sceneObject());
    ev.Invoke(1);
    EXPECT_EQ(lb->calls, 2);  // destroyed listeners are dropped at once
    EXPECT_EQ(ev.Count(), 1u);
}

TEST_F(RefsAndEvents, ChangingListenersWhileRaisingIsSafe) {
    Event<> ev;
    int first = 0, late = 0, token = 0;
    token = ev.Subscribe([&] {
        ++first;
        ev.Unsubscribe(token);
        ev.Subscribe([&] { ++late; });
    });
    ev.Subscribe([] { throw std::runtime_error("bad listener"); });
    ev.Invoke();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(late, 0);  // added during the raise: runs from the next one
    ev.Invoke();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(late, 1);
    EXPECT_TRUE(Logged("bad listener", LogLevel::Error));
}

TEST_F(RefsAndEvents, AnEntryLeftByAGoneListenerServesTheNextOneClean) {
    LoadSceneText("objects: [{name: A}, {name: B}]");
    auto* la = Find("A")->AddComponent<Listener>();
    auto* lb = Find("B")->AddComponent<Listener>();
    Event<int> ev;
    ev.Subscribe(la, &Listener::OnThing);
    Destroy(&la->sceneObject());
    ev.Invoke(1);                          // drops the destroyed listener; its entry waits for reuse
    ev.Subscribe(lb, &Listener::OnThing);  // takes it: nothing of A's may stay with it
    ev.Invoke(1);
    EXPECT_EQ(la->calls, 0);
    EXPECT_EQ(lb->calls, 1);

    int free = 0;
    ev.Unsubscribe(lb, &Listener::OnThing);
    int token = ev.Subscribe([&](int n) { free += n; });
    ev.Invoke(2);
    ev.Unsubscribe(token);
    ev.Subscribe(lb, &Listener::OnThing);  // a method again, in what held the lambda
    ev.Invoke(3);
    EXPECT_EQ(free, 2);
    EXPECT_EQ(lb->calls, 4);
    EXPECT_EQ(ev.Count(), 1u);
}
