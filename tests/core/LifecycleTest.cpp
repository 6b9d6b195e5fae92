/*
 * Pins down the engine's object lifecycle: when callbacks run and in which order, when destroyed
 * objects vanish, what queries and templates return, and how scenes reload. Probe components
 * append their callbacks to one shared list, and the tests compare that list with the expected
 * sequence after activating objects or stepping frames. Because the list is shared, tests clear it
 * before the part they want to examine. Activation wakes components at once, starting waits for
 * the next frame, and ordinary destruction waits for the end of the frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTest.h"

using namespace eng;

namespace {

// Shared by the probes and by the helper components further down, so calls from different objects
// appear in their true order relative to one another.
std::vector<std::string> calls;

// Records its lifecycle callbacks as tag plus name. The tag and the two references also serve as
// settings whose copying can be checked.
class Probe : public ComponentBase<Probe> {
public:
    std::string tag = "p";
    // The references read as empty once their object is destroyed, and copying a hierarchy
    // redirects those that point inside it.
    Ref<GameObject> linkedObject;
    Ref<Probe> linkedProbe;

protected:
    void Awake() override { calls.push_back(tag + ".Awake"); }
    void OnEnable() override { calls.push_back(tag + ".OnEnable"); }
    void Start() override { calls.push_back(tag + ".Start"); }
    void Update() override { calls.push_back(tag + ".Update"); }
    void LateUpdate() override { calls.push_back(tag + ".LateUpdate"); }
    void OnDisable() override { calls.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { calls.push_back(tag + ".OnDestroy"); }
};

// Has no callbacks and leaves no trace in the list, so it can stand beside a probe as a second
// component type in queries and frame calls.
class Other : public ComponentBase<Other> {};

// Counts the active probes below it when it wakes, as a prop collecting its renderers would.
class ChildCounter : public ComponentBase<ChildCounter> {
public:
    std::size_t seen = 0;
    bool childActive = false;

protected:
    // The query skips inactive objects, so the count tells whether the children were already
    // active when the parent woke.
    void Awake() override {
        seen = GetGameObject().GetComponentsInChildren<Probe>().size();
        childActive = GetTransform().ChildCount() > 0 && GetTransform().GetChild(0)->GetGameObject().ActiveInHierarchy();
    }
};

class LifecycleTest : public EngineTest {
protected:
    // The list outlives a single test, so it is emptied before each test body runs.
    LifecycleTest() { calls.clear(); }
    // The tag is set after AddComponent. On an active object Awake and OnEnable have already been
    // recorded under the default tag "p"; the given tag appears in those calls only if the object
    // was inactive or a template.
    Probe* AddProbe(GameObject* go, const std::string& tag) {
        Probe* p = go->AddComponent<Probe>();
        p->tag = tag;
        return p;
    }
};

using Calls = std::vector<std::string>;

}  // namespace

TEST_F(LifecycleTest, RunsInEngineOrder) {
    GameObject* go = CreateGameObject("Go");
    Probe* p = go->AddComponent<Probe>();
    // Created and activated inside AddComponent.
    EXPECT_EQ(calls, (Calls{"p.Awake", "p.OnEnable"}));
    calls.clear();
    Step();
    EXPECT_EQ(calls, (Calls{"p.Start", "p.Update", "p.LateUpdate"}));
    calls.clear();
    Step();
    EXPECT_EQ(calls, (Calls{"p.Update", "p.LateUpdate"}));
    calls.clear();
    // A disabled component gets no frame calls, so the step in between records nothing. Enabling
    // it again calls OnEnable but not Start, which has already run.
    p->SetEnabled(false);
    Step();
    p->SetEnabled(true);
    EXPECT_EQ(calls, (Calls{"p.OnDisable", "p.OnEnable"}));
    calls.clear();
    // The object still takes part in the coming frame: Update and LateUpdate run once more before
    // OnDisable and OnDestroy.
    Destroy(go);
    EXPECT_TRUE(calls.empty());  // deferred to the end of the frame
    Step();
    EXPECT_EQ(calls, (Calls{"p.Update", "p.LateUpdate", "p.OnDisable", "p.OnDestroy"}));
}

TEST_F(LifecycleTest, InactiveObjectsWaitForActivation) {
    GameObject* parent = CreateGameObject("Parent");
    parent->SetActive(false);
    GameObject* child = CreateGameObject("Child", &parent->GetTransform());
    AddProbe(child, "c");
    EXPECT_TRUE(calls.empty());
    // The child's own flag stays on while the parent is off, which is why activating the parent is
    // enough to wake it.
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_FALSE(child->ActiveInHierarchy());
    Step();
    EXPECT_TRUE(calls.empty());

    parent->SetActive(true);
    EXPECT_EQ(calls, (Calls{"c.Awake", "c.OnEnable"}));
    calls.clear();
    Step();
    EXPECT_EQ(calls, (Calls{"c.Start", "c.Update", "c.LateUpdate"}));
    calls.clear();
    parent->SetActive(false);  // an ancestor going inactive deactivates the child
    EXPECT_EQ(calls, (Calls{"c.OnDisable"}));
    calls.clear();
    parent->SetActive(true);
    EXPECT_EQ(calls, (Calls{"c.OnEnable"}));  // Awake and Start only once
}

TEST_F(LifecycleTest, AParentWakingUpFindsItsChildrenAlreadyActive) {
    GameObject* parent = CreateGameObject("Parent");
    parent->SetActive(false);
    auto* counter = parent->AddComponent<ChildCounter>();
    AddProbe(CreateGameObject("Child", &parent->GetTransform()), "c");
    // The whole subtree has to be marked active before the first Awake runs. If objects were
    // activated one by one from the top, the parent would count no children here.
    parent->SetActive(true);
    EXPECT_EQ(counter->seen, 1u);
    EXPECT_TRUE(counter->childActive);

    // The same for a copy of a template.
    GameObject* original = CreateTemplate("Prop");
    original->AddComponent<ChildCounter>();
    CreateGameObject("Part", &original->GetTransform())->AddComponent<Probe>()->tag = "t";
    auto* copied = Instantiate(*original)->GetComponent<ChildCounter>();
    EXPECT_EQ(copied->seen, 1u);
}

// Activation must look at the child's state again after the parent's callbacks. The child was
// about to wake, but the parent's Awake switched it off, so it stays asleep without any callback
// until it is activated directly.
TEST_F(LifecycleTest, ACallbackSwitchingAChildOffDuringActivationWins) {
    GameObject* parent = CreateGameObject("Parent");
    parent->SetActive(false);
    struct Switcher : ComponentBase<Switcher> {
        GameObject* child = nullptr;
        void Awake() override { child->SetActive(false); }
    };
    GameObject* child = CreateGameObject("Child", &parent->GetTransform());
    AddProbe(child, "c");
    parent->AddComponent<Switcher>()->child = child;
    calls.clear();
    parent->SetActive(true);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(child->ActiveInHierarchy());
    child->SetActive(true);
    EXPECT_EQ(calls, (Calls{"c.Awake", "c.OnEnable"}));
}

// The parent's Awake enables the probe before the probe itself has woken. OnEnable must then wait
// for Awake, and it must not run a second time when activation reaches the child.
TEST_F(LifecycleTest, AComponentSwitchedOnByItsParentsAwakeWakesBeforeItIsEnabled) {
    GameObject* parent = CreateGameObject("Parent");
    parent->SetActive(false);
    struct Enabler : ComponentBase<Enabler> {
        Component* target = nullptr;
        void Awake() override { target->SetEnabled(true); }
    };
    auto* enabler = parent->AddComponent<Enabler>();
    Probe* probe = AddProbe(CreateGameObject("Child", &parent->GetTransform()), "c");
    probe->SetEnabled(false);
    enabler->target = probe;
    calls.clear();
    parent->SetActive(true);
    EXPECT_EQ(calls, (Calls{"c.Awake", "c.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledComponentIsAwakeButNotEnabled) {
    GameObject* go = CreateGameObject("Go");
    go->SetActive(false);
    Probe* p = AddProbe(go, "p");
    p->SetEnabled(false);
    go->SetActive(true);
    EXPECT_EQ(calls, (Calls{"p.Awake"}));
    Step();
    // Awake depends on the object being active, whereas OnEnable and Start also need the component
    // to be enabled. Start therefore comes in the first frame after enabling, however long ago
    // Awake ran.
    EXPECT_EQ(calls, (Calls{"p.Awake"}));  // no Start while disabled
    p->SetEnabled(true);
    Step();
    EXPECT_EQ(calls, (Calls{"p.Awake", "p.OnEnable", "p.Start", "p.Update", "p.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyedObjectsReadAsAbsentAfterTheFrame) {
    GameObject* go = CreateGameObject("Go");
    Probe* p = AddProbe(go, "p");
    GameObject* child = CreateGameObject("Child", &go->GetTransform());
    Ref<GameObject> goRef(go);
    Ref<Probe> probeRef(p);
    Ref<Transform> childTransform(&child->GetTransform());
    // A reference typed as the base class must notice the destruction just like one typed as the
    // component.
    Ref<Object> asObject(p);

    Destroy(go);
    EXPECT_TRUE(goRef);  // still reachable during the frame
    EXPECT_TRUE(go->IsDestroyPending());
    Step();
    EXPECT_FALSE(goRef);
    EXPECT_FALSE(probeRef);
    EXPECT_FALSE(childTransform);  // the whole subtree goes
    EXPECT_FALSE(asObject);
    EXPECT_EQ(probeRef.Get(), nullptr);
    // The argument includes inactive objects, so an empty result means the probe is gone and not
    // just hidden.
    EXPECT_EQ(FindFirst<Probe>(true), nullptr);
    EXPECT_EQ(engine.ObjectCount(), 0u);
}

TEST_F(LifecycleTest, DestroyingOneComponentLeavesTheRest) {
    GameObject* go = CreateGameObject("Go");
    Probe* p = AddProbe(go, "p");
    go->AddComponent<Other>();
    Destroy(p);
    // Destroying a component is deferred like destroying an object, so code later in the same
    // frame can still find it.
    EXPECT_EQ(go->GetComponent<Probe>(), p);  // until the frame ends
    Step();
    EXPECT_EQ(go->GetComponent<Probe>(), nullptr);
    EXPECT_NE(go->GetComponent<Other>(), nullptr);
    EXPECT_EQ(calls.back(), "p.OnDestroy");
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForGameTime) {
    GameObject* go = CreateGameObject("Go");
    Ref<GameObject> ref(go);
    engine.Destroy(go, 0.5f);
    // The two steps reach 0.45 and 0.55 seconds, on either side of the 0.5 second delay, with
    // enough room that frame rounding cannot change the outcome.
    StepSeconds(0.45f);
    EXPECT_TRUE(ref);
    StepSeconds(0.1f);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, QueriesFindComponentsInCreationOrder) {
    GameObject* a = CreateGameObject("A");
    GameObject* b = CreateGameObject("B");
    Probe* pa = AddProbe(a, "a");
    Probe* pb = AddProbe(b, "b");
    // With the first probe's object inactive, the plain query has to pass over it and return the
    // second; with true it returns the first again.
    a->SetActive(false);
    EXPECT_EQ(FindFirst<Probe>(), pb);
    EXPECT_EQ(FindFirst<Probe>(true), pa);
    EXPECT_EQ(FindAll<Probe>().size(), 1u);
    EXPECT_EQ(FindAll<Probe>(true), (std::vector<Probe*>{pa, pb}));

    GameObject* child = CreateGameObject("Child", &b->GetTransform());
    Probe* pc = AddProbe(child, "c");
    // Searches among children and among parents both begin with the object itself, so b finds its
    // own probe before its child's, and the child finds its own before b's.
    EXPECT_EQ(b->GetComponentInChildren<Probe>(), pb);
    EXPECT_EQ(child->GetComponentInParent<Probe>(), pc);
    EXPECT_EQ(child->GetComponentInParent<Other>(), nullptr);
    EXPECT_EQ(b->GetComponentsInChildren<Probe>().size(), 2u);
    child->SetActive(false);
    EXPECT_EQ(b->GetComponentsInChildren<Probe>().size(), 1u);
    EXPECT_EQ(b->GetComponentsInChildren<Probe>(true).size(), 2u);
    EXPECT_EQ(engine.FindObject("Child"), nullptr);  // active objects only
    EXPECT_EQ(engine.FindObject("B"), b);
}

// The queries keep a list per type between calls; every change to the set of components (an
// addition, a destruction, a copy, another engine) must show at the very next query.
TEST_F(LifecycleTest, QueriesSeeEveryChangeToTheComponentsAtOnce) {
    GameObject* a = CreateGameObject("A");
    // Asking before any probe exists matters: the empty answer is kept too, and adding a probe
    // must replace it.
    EXPECT_EQ(FindFirst<Probe>(), nullptr);  // remembered as none
    Probe* pa = AddProbe(a, "a");
    EXPECT_EQ(FindFirst<Probe>(), pa);
    EXPECT_EQ(FindFirst<Other>(), nullptr);
    Other* other = a->AddComponent<Other>();
    EXPECT_EQ(FindFirst<Other>(), other);
    EXPECT_EQ(FindFirst<Probe>(), pa);

    GameObject* copy = Instantiate(*a);
    Probe* copied = copy->GetComponent<Probe>();
    EXPECT_EQ(FindAll<Probe>(), (std::vector<Probe*>{pa, copied}));
    // Takes effect within the call, unlike Destroy, so the next query must already miss the probe
    // without a step in between.
    engine.DestroyImmediate(pa);
    EXPECT_EQ(FindFirst<Probe>(), copied);
    engine.DestroyImmediate(copy);
    EXPECT_EQ(FindFirst<Probe>(), nullptr);
    EXPECT_EQ(FindFirst<Other>(), other);
    {
        // The free query functions go to the current engine, while the member functions ask the
        // engine they are called on. When the nested engine ends, the outer one must become
        // current again with its own results.
        Engine nested;  // current while it lives: it sees only its own
        EXPECT_EQ(FindFirst<Other>(), nullptr);
        Other* inner = CreateGameObject("Inner")->AddComponent<Other>();
        EXPECT_EQ(FindFirst<Other>(), inner);
        EXPECT_EQ(engine.FindFirst<Other>(), other);
        EXPECT_EQ(nested.FindFirst<Other>(), inner);
    }
    EXPECT_EQ(FindFirst<Other>(), other);
}

TEST_F(LifecycleTest, TemplatesAreInertAndCopiesGetFreshLifecycles) {
    GameObject* tmpl = CreateTemplate("Shell");
    Probe* tp = AddProbe(tmpl, "t");
    GameObject* tchild = CreateGameObject("Tip", &tmpl->GetTransform());
    Probe* tcp = AddProbe(tchild, "tip");
    // Both references point inside the template. In a copy they must lead to the copy's own child
    // and probe, or changing the copy would reach back into the template.
    tp->linkedObject = tchild;   // points inside the template
    tp->linkedProbe = tcp;
    tmpl->GetTransform().SetLocalPosition({0, 1, 0});
    tmpl->GetTransform().SetLocalScale({2, 2, 2});
    tchild->SetActive(false);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(FindFirst<Probe>(true), nullptr);  // templates are not in the scene
    ASSERT_NE(tmpl->GetComponent<Probe>(), nullptr);  // but can be inspected

    GameObject* parent = CreateGameObject("Table");
    parent->GetTransform().SetPosition({10, 0, 0});
    GameObject* copy = Instantiate(*tmpl, &parent->GetTransform());
    // The tag is already "t" during Awake, so settings are copied before the copy wakes.
    EXPECT_EQ(calls, (Calls{"t.Awake", "t.OnEnable"}));  // the inactive child stays asleep
    EXPECT_EQ(copy->GetName(), "Shell");
    EXPECT_EQ(copy->GetTransform().GetParent(), &parent->GetTransform());
    EXPECT_NEAR(copy->GetTransform().Position().x, 10.0f, 1e-5f);  // template's local pose kept
    EXPECT_NEAR(copy->GetTransform().LocalScale().x, 2.0f, 1e-5f);

    Probe* cp = copy->GetComponent<Probe>();
    ASSERT_NE(cp, tp);
    GameObject* copyTip = copy->FindChild("Tip");
    ASSERT_NE(copyTip, nullptr);
    EXPECT_NE(copyTip, tchild);
    EXPECT_FALSE(copyTip->ActiveSelf());
    // References into the copied hierarchy point into the copy.
    EXPECT_EQ(cp->linkedObject.Get(), copyTip);
    EXPECT_EQ(cp->linkedProbe.Get(), copyTip->GetComponent<Probe>());
    EXPECT_EQ(cp->tag, "t");  // settings copied

    // This overload takes a position and rotation that replace the template's own, while the
    // template's scale is still kept.
    GameObject* placed = Instantiate(*tmpl, {1, 2, 3}, Euler(0, 90, 0), &parent->GetTransform());
    EXPECT_NEAR(placed->GetTransform().Position().z, 3.0f, 1e-5f);
    EXPECT_NEAR(placed->GetTransform().EulerAngles().y, 90.0f, 1e-3f);
    EXPECT_NEAR(placed->GetTransform().LocalScale().y, 2.0f, 1e-5f);
}

// A name lookup returns the oldest template of that name and is case-sensitive. Once the first is
// destroyed, the second one with the same name must take its place.
TEST_F(LifecycleTest, TemplatesAreFoundByName) {
    GameObject* first = CreateTemplate("LiveShell");
    GameObject* second = CreateTemplate("LiveShell");
    CreateGameObject("Cap", &second->GetTransform());
    CreateGameObject("BlankShell");  // a scene object, not a template
    EXPECT_EQ(FindTemplate("LiveShell"), first);
    EXPECT_NE(second, first);
    EXPECT_EQ(FindTemplate("Cap"), nullptr);  // parts of a template are not templates
    EXPECT_EQ(FindTemplate("BlankShell"), nullptr);
    EXPECT_EQ(FindTemplate("liveshell"), nullptr);
    engine.DestroyImmediate(first);
    EXPECT_EQ(FindTemplate("LiveShell"), second);
}

// A reference to an object outside the copied hierarchy has nothing in the copy to point to, so it
// keeps its target. The copy wakes and starts by itself, although the original has already
// started.
TEST_F(LifecycleTest, CloningALiveObjectKeepsOutsideReferences) {
    GameObject* outside = CreateGameObject("Outside");
    GameObject* live = CreateGameObject("Live");
    Probe* p = AddProbe(live, "live");
    p->linkedObject = outside;
    Step();
    calls.clear();
    GameObject* copy = Instantiate(*live);
    EXPECT_EQ(copy->GetComponent<Probe>()->linkedObject.Get(), outside);
    EXPECT_EQ(calls, (Calls{"live.Awake", "live.OnEnable"}));
    calls.clear();
    Step();
    // Update runs for both objects before the first LateUpdate, so a LateUpdate can rely on the
    // updates of that frame being done.
    EXPECT_EQ(calls, (Calls{"live.Start", "live.Update", "live.Update", "live.LateUpdate", "live.LateUpdate"}));
}

TEST_F(LifecycleTest, SceneReloadKeepsPersistentObjects) {
    int builds = 0;
    engine.RegisterScene("Table", [&] {
        ++builds;
        GameObject* go = CreateGameObject("SceneObject");
        AddProbe(go, "scene");
        // Nothing wakes while the scene is being built.
        EXPECT_TRUE(calls.empty() || calls.back() != "scene.Awake");
    });
    std::vector<std::string> hooks;
    engine.AddStartupHook(StartupPhase::BeforeFirstSceneLoad, [&] { hooks.push_back("before"); });
    engine.AddStartupHook(StartupPhase::AfterFirstSceneLoad, [&] { hooks.push_back("after"); });
    engine.Boot("Table");
    EXPECT_EQ(hooks, (std::vector<std::string>{"before", "after"}));
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(calls, (Calls{"scene.Awake", "scene.OnEnable"}));

    GameObject* keeper = CreateGameObject("Keeper");
    AddProbe(keeper, "keep");
    DontDestroyOnLoad(keeper);
    // Kept to show that a reload destroys the old object: the reference turns empty, although a
    // new object of the same name exists afterwards.
    Ref<GameObject> sceneObject(engine.FindObject("SceneObject"));
    calls.clear();
    // Loading is requested here and carried out during the step, so the results are checked after
    // it. An unknown name further down is treated the same way and ends in a logged error.
    Application::LoadScene("Table");
    Step();
    EXPECT_EQ(builds, 2);
    EXPECT_FALSE(sceneObject);
    EXPECT_NE(engine.FindObject("SceneObject"), nullptr);
    EXPECT_NE(engine.FindObject("Keeper"), nullptr);
    EXPECT_EQ(hooks.size(), 2u);  // start-up hooks run once
    EXPECT_EQ(Application::ActiveSceneName(), "Table");

    Application::LoadScene("Nowhere");
    Step();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Cannot load scene 'Nowhere': no scene of that name is registered."));
}

TEST_F(LifecycleTest, QuitIsRequestedNotImmediate) {
    EXPECT_FALSE(Application::IsQuitRequested());
    Application::Quit();
    EXPECT_TRUE(Application::IsQuitRequested());
    // The condition never becomes true, so the run has to end by itself and report that the
    // condition was not met.
    EXPECT_FALSE(engine.RunUntil([] { return false; }, 1.0f, FrameDelta));
}

namespace {
// Only a LateUpdate of its own: the engine drops it from the Update calls, not the LateUpdate ones.
class LateOnly : public ComponentBase<LateOnly> {
protected:
    void LateUpdate() override { calls.push_back("late.LateUpdate"); }
};
}  // namespace

TEST_F(LifecycleTest, ComponentsWithoutFrameCallsAreSkippedAndTheRestKeepCreationOrder) {
    GameObject* go = CreateGameObject("Go");
    AddProbe(go, "a");
    go->AddComponent<Other>();
    go->AddComponent<LateOnly>();
    Probe* b = AddProbe(go, "b");
    Step();  // starts, and finds out who has no calls of its own
    calls.clear();
    for (int frame = 0; frame < 2; ++frame) Step();
    EXPECT_EQ(calls, (Calls{"a.Update", "b.Update", "a.LateUpdate", "late.LateUpdate", "b.LateUpdate",  //
                            "a.Update", "b.Update", "a.LateUpdate", "late.LateUpdate", "b.LateUpdate"}));
    // A probe made later still comes after the earlier ones; a destroyed one drops out.
    AddProbe(CreateGameObject("Later"), "c");
    // The destroyed probe still runs in the next frame, and the new one starts in it. The list is
    // therefore cleared after that step, and the frame that follows shows the settled order.
    Destroy(b);
    Step();
    calls.clear();
    Step();
    EXPECT_EQ(calls, (Calls{"a.Update", "c.Update", "a.LateUpdate", "late.LateUpdate", "c.LateUpdate"}));
}

namespace {
// Switches an object on from its Update, once.
class Switcher : public ComponentBase<Switcher> {
public:
    Ref<GameObject> target;

protected:
    void Update() override {
        calls.push_back("switch.Update");
        // The target is dropped after the first use, so the object is switched on once, while the
        // call itself is recorded in later frames too.
        if (GameObject* go = target.Get()) go->SetActive(true);
        target = nullptr;
    }
};
}  // namespace

// Frame calls list a component only once it starts; one that starts late still takes its place
// by creation among the others, and one switched on during the calls waits for its start.
TEST_F(LifecycleTest, AComponentStartingLateIsCalledInItsCreationPlace) {
    GameObject* early = CreateGameObject("Early");
    early->SetActive(false);
    AddProbe(early, "early");
    GameObject* middle = CreateGameObject("Middle");
    AddProbe(middle, "middle");
    GameObject* late = CreateGameObject("Late");
    late->SetActive(false);
    AddProbe(late, "late");
    auto* switcher = CreateGameObject("Switcher")->AddComponent<Switcher>();
    // A few frames let the middle probe and the switcher start, so the others really do start
    // later than components created after them.
    Step(3);
    calls.clear();

    // Awake and OnEnable run right here. Start comes in the next frame, and the probe then goes
    // ahead of the middle one because it was created earlier, even though it started later.
    early->SetActive(true);
    Step();
    EXPECT_EQ(calls, (Calls{"early.Awake", "early.OnEnable", "early.Start", "early.Update", "middle.Update", "switch.Update",
                            "early.LateUpdate", "middle.LateUpdate"}));
    calls.clear();
    switcher->target = late;
    // The late object wakes in the middle of the update calls. It gets neither Update nor
    // LateUpdate in that frame, because it has not started yet.
    Step();
    EXPECT_EQ(calls, (Calls{"early.Update", "middle.Update", "switch.Update", "late.Awake", "late.OnEnable", "early.LateUpdate",
                            "middle.LateUpdate"}));
    calls.clear();
    // Start runs before the first Update of the frame. The late probe then takes its place between
    // the middle one and the switcher, following the order of creation.
    Step();
    EXPECT_EQ(calls, (Calls{"late.Start", "early.Update", "middle.Update", "late.Update", "switch.Update",
                            "early.LateUpdate", "middle.LateUpdate", "late.LateUpdate"}));
}
