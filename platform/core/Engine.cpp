/*
 * Runs the game world: creates, copies, wakes, updates and destroys objects and their components,
 * and swaps scenes. Step drives a frame in a fixed order: clocks, fixed steps, pending Starts,
 * Updates, routines, LateUpdates, then EndOfFrame, which carries out the destructions and the
 * scene load asked for meanwhile. Callbacks can change the component lists at almost any point, so
 * destroyed entries are set to null, lists are walked by index, and Compact removes the gaps
 * later. Objects made between BeginDormant and EndDormant wake only when the outermost pair
 * closes, so a copied hierarchy or a new scene is complete before its first Awake.
 */
#include "core/Engine.h"

#include <algorithm>
#include <cassert>
#include <unordered_map>

#include "core/Log.h"
#include "core/Random.h"

namespace eng {

namespace {
Engine* currentEngine = nullptr;
constexpr int MaxFixedStepsPerFrame = 8;  // a long frame must not spiral into endless physics
}  // namespace

// Maps every object of a hierarchy being copied to its copy, and re-points the Refs copied along
// with the components once every copy exists.
class CloneSession {
public:
    CloneSession() { detail::activeCloneMap = nullptr; }
    // Keyed by life token, since that is what Lookup is handed when a copied Ref is resolved.
    void Map(const Object& original, Object& copy) { copies_[original.Token()] = &copy; }
    void Track(void* ref, detail::RefFixup fixup) { refs_.push_back({ref, fixup}); }
    void CopyComponents(const GameObject& source, GameObject& target) {
        for (const auto& component : source.Components()) {
            // Set only around Clone, so Refs copied at other times, for instance inside Attach,
            // are not tracked by this session.
            detail::activeCloneMap = this;
            std::unique_ptr<Component> copy = component->Clone();
            detail::activeCloneMap = nullptr;
            // Components are mapped as well as objects and transforms, so a Ref to a sibling
            // component also finds its copy.
            Map(*component, *copy);
            target.Attach(std::move(copy));
        }
    }
    // Needs the map to be complete: a component may refer to one that is copied after it, so this
    // runs after the last CopyComponents.
    void FixRefs() {
        for (auto& [ref, fixup] : refs_) fixup(ref, &CloneSession::Lookup, this);
    }

private:
    // Null means the token belongs to something outside the copied hierarchy. The session travels
    // as a plain pointer so that the fixups need not know this class.
    static Object* Lookup(const void* self, LifeToken* token) {
        const auto& copies = static_cast<const CloneSession*>(self)->copies_;
        auto it = copies.find(token);
        return it == copies.end() ? nullptr : it->second;
    }
    std::unordered_map<LifeToken*, Object*> copies_;
    struct TrackedRef {
        void* ref;
        detail::RefFixup fixup;
    };
    std::vector<TrackedRef> refs_;
};

void detail::TrackClonedRef(void* ref, RefFixup fixup) {
    static_cast<CloneSession*>(activeCloneMap)->Track(ref, fixup);
}

Engine::Engine() : previous_(currentEngine) {
    currentEngine = this;
    // Registered() caches its results per type in statics shared by all engines; the new version
    // makes them stale even if this engine sits at the address of an earlier one.
    ++detail::registryVersion;
    GameRandom().Seed(0x5eed);
}

// Engines must be destroyed in reverse order of creation, because each one puts back the engine
// that was current when it was made. This engine stays current until the last line, so callbacks
// run here can still use the short forms.
Engine::~Engine() {
    // Everything in play goes with its usual callbacks, then the inert templates and assets.
    while (!roots_.empty()) DestroyImmediate(roots_.front());
    routines_.StopEverything();
    objects_.clear();
    components_.clear();
    updaters_.clear();
    lateUpdaters_.clear();
    assets_.clear();
    systems_.clear();
    currentEngine = previous_;
}

Engine& Engine::Current() {
    assert(currentEngine && "no engine exists");
    return *currentEngine;
}

bool Engine::HasCurrent() { return currentEngine != nullptr; }

// ---------------------------------------------------------------------------------------------
// Objects

GameObject* Engine::NewObject(std::string name, ObjectHome home) {
    objects_.push_back(std::make_unique<GameObject>(std::move(name), home));
    GameObject* go = objects_.back().get();
    // The object is held by Ref in the waiting list, since it may be destroyed again before the
    // dormant period ends.
    if (dormantDepth_ > 0) {
        go->dormant_ = true;
        dormantCreated_.emplace_back(go);
    }
    return go;
}

GameObject* Engine::CreateObject(std::string name, Transform* parent) {
    // A child takes its parent's home, so whatever is built under a template is itself part of the
    // template, and under a persistent object it persists.
    GameObject* go = NewObject(std::move(name), parent ? parent->GetGameObject().Home() : ObjectHome::Scene);
    if (parent) {
        go->GetTransform().SetParent(parent, false);
    } else {
        UpdateRootMembership(go);
        go->RefreshActive();
    }
    return go;
}

// Skips root membership and activation: a template is never in roots_, so scene loads and the root
// teardown pass it by.
GameObject* Engine::CreateTemplate(std::string name) { return NewObject(std::move(name), ObjectHome::Template); }

// Brings roots_ in line with the object's current parent and home. Calling it again without a
// change does nothing.
void Engine::UpdateRootMembership(GameObject* go) {
    auto it = std::find(roots_.begin(), roots_.end(), go);
    const bool isRoot = !go->GetTransform().GetParent() && !go->IsTemplate();
    if (isRoot && it == roots_.end()) roots_.push_back(go);
    if (!isRoot && it != roots_.end()) roots_.erase(it);
}

void Engine::SetHome(GameObject* go, ObjectHome home) {
    go->home_ = home;
    for (Transform* child : go->GetTransform().Children()) SetHome(&child->GetGameObject(), home);
}

void Engine::DontDestroyOnLoad(GameObject* root) {
    if (!root || root->IsTemplate()) return;
    // DoLoadScene decides by the home of each root and destroys the whole tree below it, so a
    // child could not be kept on its own.
    if (root->GetTransform().GetParent()) {
        Log::Warning("Only a root object can be kept across scene loads.", root);
        return;
    }
    SetHome(root, ObjectHome::Persistent);
}

Object* Engine::AdoptAsset(std::unique_ptr<Object> asset) {
    assets_.push_back(std::move(asset));
    return assets_.back().get();
}

void Engine::BeginDormant() { ++dormantDepth_; }

// Pairs nest, and only the outermost one wakes anything. The list is swapped out first because
// Awake may instantiate more objects, which would otherwise add to the list being walked. The
// dormant flags are cleared on the whole batch before the first object is refreshed.
void Engine::EndDormant() {
    if (--dormantDepth_ > 0) return;
    std::vector<Ref<GameObject>> created;
    created.swap(dormantCreated_);
    for (auto& ref : created)
        if (GameObject* go = ref.Get()) go->dormant_ = false;
    // Parents come before their children in creation order, so each subtree wakes top down.
    for (auto& ref : created)
        if (GameObject* go = ref.Get()) go->RefreshActive();
}

// Copies the bare hierarchy, parents before children, and records each source with its copy.
// Components are left to the caller, who adds them once every object of the hierarchy has a copy.
GameObject* Engine::CloneObjects(const GameObject& source, Transform* parent,
                                 std::vector<std::pair<const GameObject*, GameObject*>>& pairs,
                                 CloneSession& session) {
    const ObjectHome home = parent ? parent->GetGameObject().Home() : ObjectHome::Scene;
    GameObject* copy = NewObject(source.GetName(), home);
    copy->activeSelf_ = source.activeSelf_;
    copy->layer_ = source.layer_;
    copy->tag_ = source.tag_;
    Transform& t = copy->GetTransform();
    const Transform& s = source.GetTransform();
    t.SetLocalPosition(s.LocalPosition());
    t.SetLocalRotation(s.LocalRotation());
    t.SetLocalScale(s.LocalScale());
    if (parent) t.SetParent(parent, false);
    session.Map(source, *copy);
    session.Map(s, t);
    pairs.emplace_back(&source, copy);
    for (const Transform* child : s.Children()) CloneObjects(child->GetGameObject(), &t, pairs, session);
    return copy;
}

GameObject* Engine::Instantiate(const GameObject& original, Transform* parent) {
    BeginDormant();
    CloneSession session;
    std::vector<std::pair<const GameObject*, GameObject*>> pairs;
    GameObject* root = CloneObjects(original, nullptr, pairs, session);
    for (auto& [source, copy] : pairs) session.CopyComponents(*source, *copy);
    session.FixRefs();
    // Attached only after the copying is done. If `parent` lies inside `original`, an earlier
    // attachment would make the walk over the children meet the copy itself.
    if (parent) {
        root->GetTransform().SetParent(parent, false);
    } else {
        UpdateRootMembership(root);
    }
    EndDormant();
    return root;
}

GameObject* Engine::Instantiate(const GameObject& original, Vec3 position, Quat rotation, Transform* parent) {
    // The outer dormant pair keeps the inner Instantiate from waking the copy (the depth goes 1,
    // 2, 1, then 0 here), so Awake already sees the final position and rotation.
    BeginDormant();
    GameObject* root = Instantiate(original, parent);
    root->GetTransform().SetPositionAndRotation(position, rotation);
    EndDormant();
    return root;
}

GameObject* Engine::FindObject(std::string_view name) const {
    for (const auto& go : objects_)
        if (go && go->ActiveInHierarchy() && go->GetName() == name) return go.get();
    return nullptr;
}

GameObject* Engine::FindTemplate(std::string_view name) const {
    for (const auto& go : objects_)
        if (go && go->IsTemplate() && !go->GetTransform().GetParent() && go->GetName() == name) return go.get();
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Component lifecycle

void Engine::Register(Component* c) {
    ++detail::registryVersion;
    // Counts up from 1 and is never reused, so comparing two numbers tells which component
    // registered first; AddFrameCalls sorts by it.
    c->registration_ = ++registrations_;
    components_.push_back(c);
}

// Clears entries instead of erasing them, because a callback may get here while one of these lists
// is being walked. Erasing would shift the later entries and make the loop skip one.
void Engine::Unregister(Component* c) {
    ++detail::registryVersion;
    for (std::vector<Component*>* list : {&components_, &updaters_, &lateUpdaters_}) {
        auto it = std::find(list->begin(), list->end(), c);
        if (it != list->end()) {
            *it = nullptr;
            needsCompaction_ = true;
        }
    }
}

void Engine::Awaken(Component* c) {
    if (!c->awake_) {
        c->awake_ = true;
        c->Awake();
    }
    // Checked after Awake, which may itself have disabled the component or switched its object
    // off.
    if (c->enabled_ && c->GetGameObject().ActiveInHierarchy()) EnableComponent(c);
}

void Engine::EnableComponent(Component* c) {
    if (c->enableCalled_) return;
    // Set before OnEnable runs, so a callback that leads back here does not enable the component
    // twice.
    c->enableCalled_ = true;
    detail::HierarchyChanged();
    c->GetTransform().ContentChanged();
    if (!c->started_) startPending_ = true;
    c->OnEnable();
}

void Engine::Deactivate(Component* c) {
    if (!c->enableCalled_) return;
    c->enableCalled_ = false;
    detail::HierarchyChanged();
    c->GetTransform().ContentChanged();
    c->OnDisable();
    // Comes after OnDisable, so routines still running at that point are stopped once the callback
    // has had its say.
    routines_.StopAll(*c);
}

// Only queues the target; EndOfFrame does the work. The pending flag makes repeated requests for
// an object or component count once. Assets carry no such flag, but a second entry finds its Ref
// empty and is skipped.
void Engine::Destroy(Object* target, float delaySeconds) {
    if (!target) return;
    if (delaySeconds > 0.0f) {
        delayedDestroys_.push_back({Ref<Object>(target), delaySeconds});
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(target)) {
        if (go->destroyPending_) return;
        go->destroyPending_ = true;
    } else if (auto* c = dynamic_cast<Component*>(target)) {
        if (c->destroyPending_) return;
        c->destroyPending_ = true;
    }
    destroyQueue_.emplace_back(target);
}

// Runs OnDisable and OnDestroy for the object's components, then for its children, without freeing
// anything, so the hierarchy is still whole while the callbacks look around. Sizes are read anew
// on each pass since callbacks may add or remove entries.
void Engine::RunDestroyCallbacks(GameObject* go) {
    for (std::size_t i = 0; i < go->components_.size(); ++i) {
        Component* c = go->components_[i].get();
        Deactivate(c);
        if (c->awake_) {
            // Cleared before the call so that OnDestroy cannot run a second time if destruction is
            // requested again from within it.
            c->awake_ = false;
            c->OnDestroy();
        }
    }
    for (std::size_t i = 0; i < go->GetTransform().Children().size(); ++i)
        RunDestroyCallbacks(&go->GetTransform().Children()[i]->GetGameObject());
}

// Frees the subtree from the leaves up and calls no callbacks; RunDestroyCallbacks must have run
// before. The loop ends because each child detaches itself from this object.
void Engine::FreeObject(GameObject* go) {
    while (go->GetTransform().ChildCount() > 0)
        FreeObject(&go->GetTransform().GetChild(go->GetTransform().ChildCount() - 1)->GetGameObject());
    for (auto& c : go->components_) Unregister(c.get());
    if (Transform* parent = go->GetTransform().GetParent()) parent->DetachChild(&go->GetTransform());
    roots_.erase(std::remove(roots_.begin(), roots_.end(), go), roots_.end());
    auto it = std::find_if(objects_.begin(), objects_.end(), [go](const auto& p) { return p.get() == go; });
    // Erases in place rather than swapping with the last entry: the Find functions promise
    // creation order.
    if (it != objects_.end()) objects_.erase(it);
    detail::HierarchyChanged();
    ++detail::freeVersion;
}

void Engine::DestroyComponentNow(Component* c) {
    GameObject& go = c->GetGameObject();
    Deactivate(c);
    if (c->awake_) {
        c->awake_ = false;
        c->OnDestroy();
    }
    Unregister(c);
    auto& list = go.components_;
    auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
    if (it != list.end()) list.erase(it);
    go.GetTransform().ContentChanged();
    detail::HierarchyChanged();
    ++detail::freeVersion;
}

void Engine::DestroyImmediate(Object* target) {
    if (!target) return;
    if (auto* go = dynamic_cast<GameObject*>(target)) {
        // A callback may destroy this very object; the Ref then reads empty and the object is not
        // freed twice.
        Ref<GameObject> alive(go);
        RunDestroyCallbacks(go);
        if (alive) FreeObject(go);
    } else if (auto* c = dynamic_cast<Component*>(target)) {
        DestroyComponentNow(c);
    } else {
        auto it = std::find_if(assets_.begin(), assets_.end(), [target](const auto& p) { return p.get() == target; });
        if (it != assets_.end()) assets_.erase(it);
    }
}

// ---------------------------------------------------------------------------------------------
// Frames

void Engine::RunStarts() {
    while (startPending_) {
        startPending_ = false;
        for (std::size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i];
            if (c && c->enableCalled_ && !c->started_) {
                // Set before Start, so a later pass does not start it again.
                c->started_ = true;
                AddFrameCalls(c);
                c->Start();
            }
        }
    }
}

// In registration order, as if listed when registered: a component starting late goes among the
// others by its registration, found from the end where the newest are.
void Engine::AddFrameCalls(Component* c) {
    // Inserting 5 into 3, null, 7 steps back over 7 and the null, stops after 3 and gives 3, 5,
    // null, 7. Within Step this happens before the frame calls, so no list is shifted while it is
    // walked.
    for (std::vector<Component*>* list : {&updaters_, &lateUpdaters_}) {
        auto at = list->end();
        while (at != list->begin() && (!*(at - 1) || (*(at - 1))->registration_ > c->registration_)) --at;
        list->insert(at, c);
    }
}

void Engine::Step(float deltaSeconds) {
    time_.frameCount++;
    time_.unscaledDeltaTime = deltaSeconds;
    // A time scale of 0 stops game time, and with it the fixed steps and delayed destructions,
    // while real time runs on.
    time_.deltaTime = deltaSeconds * time_.timeScale;
    time_.time += time_.deltaTime;
    time_.realTime += deltaSeconds;

    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->BeforeFrame();
    fixedAccumulator_ += time_.deltaTime;
    // The remainder carries over: with a step of 0.02, a frame of 0.05 runs two steps and keeps
    // 0.01. The small tolerance stops rounding from putting off a step that is due. A frame of 0.2
    // would need ten steps; eight run and the rest is dropped.
    for (int steps = 0; fixedAccumulator_ + 1e-9 >= time_.fixedDeltaTime && time_.fixedDeltaTime > 0.0f; ++steps) {
        if (steps == MaxFixedStepsPerFrame) {
            fixedAccumulator_ = 0.0;
            break;
        }
        fixedAccumulator_ -= time_.fixedDeltaTime;
        for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->FixedStep(time_.fixedDeltaTime);
    }

    RunStarts();
    RunFrameCalls(updaters_, &Component::skipsUpdate_, [](Component* c) { c->Update(); });
    routines_.ResumeDue(time_.frameCount);
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->AfterUpdate();
    RunFrameCalls(lateUpdaters_, &Component::skipsLateUpdate_, [](Component* c) { c->LateUpdate(); });
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->AfterLateUpdate();
    EndOfFrame();
}

template <class Call>
void Engine::RunFrameCalls(std::vector<Component*>& list, bool Component::*skips, Call call) {
    // Components added during the calls wait for the next frame.
    for (std::size_t i = 0, n = list.size(); i < n; ++i) {
        Component* c = list[i];
        // Checked right before the call, since an earlier component in the same pass may have
        // disabled or destroyed this one.
        if (!c || !c->enableCalled_ || !c->started_) continue;
        call(c);
        // Destroyed by the call: Unregister has cleared the entry.
        if (list[i] == c && c->*skips) {
            // The flag is set by the base class's version of the call. An override must therefore
            // not call the base version, or it would be dropped from the list too.
            list[i] = nullptr;
            needsCompaction_ = true;
        }
    }
}

void Engine::EndOfFrame() {
    for (std::size_t i = 0; i < delayedDestroys_.size();) {
        auto& d = delayedDestroys_[i];
        // Counts game time, starting with the frame of the request: a delay of 0.05 at 0.02 per
        // frame leaves 0.03, then 0.01, and ends in the third frame. Destroy then queues the
        // target for the drain just below.
        d.remaining -= time_.deltaTime;
        if (!d.target || d.remaining <= 0.0f) {
            Destroy(d.target.Get());
            delayedDestroys_.erase(delayedDestroys_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    // Callbacks of one destruction may ask for more; drain until quiet.
    while (!destroyQueue_.empty()) {
        std::vector<Ref<Object>> batch;
        batch.swap(destroyQueue_);
        for (auto& ref : batch)
            if (Object* o = ref.Get()) DestroyImmediate(o);
    }
    if (!pendingScene_.empty()) {
        std::string name;
        // Taken out before loading, so a LoadScene call made while the new scene builds or wakes
        // is kept for the next frame.
        name.swap(pendingScene_);
        DoLoadScene(name);
    }
    Compact();
}

// Moves entries to lower indices, so it must not run while one of these lists is being walked.
void Engine::Compact() {
    if (!needsCompaction_) return;
    for (std::vector<Component*>* list : {&components_, &updaters_, &lateUpdaters_})
        list->erase(std::remove(list->begin(), list->end(), nullptr), list->end());
    needsCompaction_ = false;
}

void Engine::StepFrames(int frames, float deltaSeconds) {
    for (int i = 0; i < frames; ++i) Step(deltaSeconds);
}

bool Engine::RunUntil(const std::function<bool()>& done, float maxSeconds, float deltaSeconds) {
    // The condition is tested before the limit, so success on the last step counts. With a limit
    // of 1 and steps of 0.25 it is tested five times around four steps. A step of 0 would leave
    // only `done` or Quit to end the loop.
    const double end = time_.realTime + maxSeconds;
    while (!done()) {
        if (time_.realTime >= end || quitRequested_) return false;
        Step(deltaSeconds);
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Scenes and the application

void Engine::RegisterScene(std::string name, std::function<void()> build) {
    for (auto& s : scenes_)
        if (s.name == name) {
            // Replaces the builder but keeps the entry's place, so build indices stay the same.
            s.build = std::move(build);
            return;
        }
    scenes_.push_back({std::move(name), std::move(build)});
}

void Engine::AddStartupHook(StartupPhase phase, std::function<void()> hook) {
    (phase == StartupPhase::BeforeFirstSceneLoad ? beforeFirstLoad_ : afterFirstLoad_).push_back(std::move(hook));
}

void Engine::Boot(std::string_view firstScene) {
    for (auto& hook : beforeFirstLoad_) hook();
    // Loads at once rather than through pendingScene_, so the later hooks find the first scene
    // built and awake.
    DoLoadScene(std::string(firstScene));
    for (auto& hook : afterFirstLoad_) hook();
}

// Only notes the name; a later call in the same frame replaces it, and an unknown name is reported
// when the load is tried.
void Engine::LoadScene(std::string_view name) { pendingScene_ = std::string(name); }

void Engine::LoadScene(int buildIndex) {
    if (buildIndex >= 0 && buildIndex < SceneCount()) LoadScene(scenes_[static_cast<std::size_t>(buildIndex)].name);
}

int Engine::ActiveSceneIndex() const {
    for (std::size_t i = 0; i < scenes_.size(); ++i)
        if (scenes_[i].name == activeScene_) return static_cast<int>(i);
    return -1;
}

void Engine::DoLoadScene(const std::string& name) {
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](const SceneEntry& s) { return s.name == name; });
    // Tested before anything is destroyed, so a wrong name leaves the current scene as it was.
    if (it == scenes_.end()) {
        Log::Error("Cannot load scene '" + name + "': no scene of that name is registered.");
        return;
    }
    std::vector<GameObject*> old;
    for (GameObject* root : roots_)
        if (root->Home() == ObjectHome::Scene) old.push_back(root);
    // Destroying a root changes roots_, and its callbacks may free other roots, so the loop walks
    // a separate list of Refs and skips those already gone.
    std::vector<Ref<GameObject>> doomed(old.begin(), old.end());
    for (auto& ref : doomed)
        if (GameObject* go = ref.Get()) DestroyImmediate(go);
    activeScene_ = name;
    // Objects made by the builder wake together after it returns, so their Awake can find one
    // another whatever the order of building.
    BeginDormant();
    it->build();
    EndDormant();
    Compact();
}

// ---------------------------------------------------------------------------------------------

GameObject* CreateGameObject(std::string name, Transform* parent) {
    return Engine::Current().CreateObject(std::move(name), parent);
}
// Like the other short forms, needs an engine to exist; Current asserts it.
GameObject* CreateTemplate(std::string name) { return Engine::Current().CreateTemplate(std::move(name)); }
GameObject* FindTemplate(std::string_view name) { return Engine::Current().FindTemplate(name); }
GameObject* Instantiate(const GameObject& original, Transform* parent) {
    return Engine::Current().Instantiate(original, parent);
}
GameObject* Instantiate(const GameObject& original, Vec3 position, Quat rotation, Transform* parent) {
    return Engine::Current().Instantiate(original, position, rotation, parent);
}
void Destroy(Object* target, float delaySeconds) { Engine::Current().Destroy(target, delaySeconds); }
void DontDestroyOnLoad(GameObject* root) { Engine::Current().DontDestroyOnLoad(root); }

}  // namespace eng
