#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/GameObject.h"
#include "core/RoutineScheduler.h"

namespace eng {

// An engine-wide facility driven by the frame loop (physics, tweens, animation, rendering, ...).
// Systems are created on first use and live as long as the engine.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void BeforeFrame() {}  // after the clocks advance, before anything else: input
    virtual void FixedStep(float /*fixedDeltaTime*/) {}
    virtual void AfterUpdate() {}      // after every Update and the routines
    virtual void AfterLateUpdate() {}  // after every LateUpdate: presentation
};

struct TimeState {
    float deltaTime = 0.0f;          // game time of this frame (scaled)
    float unscaledDeltaTime = 0.0f;  // real time of this frame
    float timeScale = 1.0f;
    float fixedDeltaTime = 0.02f;
    double time = 0.0;      // game seconds since start
    double realTime = 0.0;  // real seconds since start
    std::uint64_t frameCount = 0;
};

struct ScreenState {
    int width = 1920;
    int height = 1080;
    float dpi = 96.0f;
    bool touch = false;  // the pointer is a finger (a phone's browser): taps point, drags look
    // Orientation lock, honoured by platforms that rotate.
    bool autorotateToPortrait = true;
    bool autorotateToPortraitUpsideDown = true;
    bool autorotateToLandscapeLeft = true;
    bool autorotateToLandscapeRight = true;
    enum class Orientation { AutoRotation, Portrait, LandscapeLeft, LandscapeRight } orientation =
        Orientation::AutoRotation;
};

enum class StartupPhase { BeforeFirstSceneLoad, AfterFirstSceneLoad };

// The world: owns every scene object, template and asset, runs the frame loop, the routines and
// the systems, and loads scenes. One engine is current at a time (tests make one each).
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    // --- objects ---
    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    GameObject* CreateTemplate(std::string name);
    // A fresh copy of `original` (a template or a live object) with copies of its components.
    // References between objects of the copied hierarchy point into the copy.
    GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
    GameObject* Instantiate(const GameObject& original, Vec3 position, Quat rotation, Transform* parent);
    // Deferred to the end of the frame (or after `delaySeconds` of game time).
    void Destroy(Object* target, float delaySeconds = 0.0f);
    void DestroyImmediate(Object* target);
    void DontDestroyOnLoad(GameObject* root);
    // Hands an asset (a material, a mesh, ...) to the engine so that Destroy can free it.
    Object* AdoptAsset(std::unique_ptr<Object> asset);
    template <class T>
    T* Adopt(std::unique_ptr<T> asset) {
        return static_cast<T*>(AdoptAsset(std::move(asset)));
    }

    // --- queries (scene and persistent objects; never templates), in creation order ---
    template <class T>
    T* FindFirst(bool includeInactive = false) const {
        for (const auto& [c, t] : Registered<T>())
            if (includeInactive || c->GetGameObject().ActiveInHierarchy()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindAll(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const auto& [c, t] : Registered<T>())
            if (includeInactive || c->GetGameObject().ActiveInHierarchy()) out.push_back(t);
        return out;
    }
    // First active object with this exact name.
    GameObject* FindObject(std::string_view name) const;
    // The first root template (made with CreateTemplate) with this exact name, in creation order:
    // data files name the templates they use.
    GameObject* FindTemplate(std::string_view name) const;
    const std::vector<GameObject*>& Roots() const { return roots_; }
    std::size_t ObjectCount() const { return objects_.size(); }

    // --- frames ---
    void Step(float deltaSeconds);
    void StepFrames(int frames, float deltaSeconds);
    // Steps until `done` holds or `maxSeconds` of real (unscaled) time have been simulated.
    bool RunUntil(const std::function<bool()>& done, float maxSeconds, float deltaSeconds);
    TimeState& GetTime() { return time_; }
    ScreenState& GetScreen() { return screen_; }
    RoutineScheduler& Routines() { return routines_; }

    template <class T>
    T& GetSystem() {
        const std::size_t slot = detail::SystemSlot<T>();
        if (slot < systemSlots_.size() && systemSlots_[slot]) return static_cast<T&>(*systemSlots_[slot]);
        auto system = std::make_unique<T>();
        T& ref = *system;
        if (slot >= systemSlots_.size()) systemSlots_.resize(slot + 1, nullptr);
        systemSlots_[slot] = system.get();
        systems_.push_back(std::move(system));
        return ref;
    }

    // --- scenes and the application ---
    void RegisterScene(std::string name, std::function<void()> build);
    void AddStartupHook(StartupPhase phase, std::function<void()> hook);
    // Runs the start-up hooks around the first scene load.
    void Boot(std::string_view firstScene);
    // Loads a scene at the end of the frame; the scene's objects go, persistent ones stay.
    void LoadScene(std::string_view name);
    void LoadScene(int buildIndex);
    const std::string& ActiveSceneName() const { return activeScene_; }
    int ActiveSceneIndex() const;
    int SceneCount() const { return static_cast<int>(scenes_.size()); }
    void Quit() { quitRequested_ = true; }
    bool IsQuitRequested() const { return quitRequested_; }

private:
    friend class GameObject;
    friend class Component;

    // Every registered T in creation order, gathered again only after the set of components
    // changed: scripts look up their few partners every frame among thousands of components.
    template <class T>
    const std::vector<std::pair<Component*, T*>>& Registered() const {
        static const Engine* owner = nullptr;
        static std::uint64_t version = 0;
        static std::vector<std::pair<Component*, T*>> found;
        if (owner != this || version != detail::registryVersion) {
            found.clear();
            for (Component* c : components_)
                if (T* t = ComponentCast<T>(c)) found.emplace_back(c, t);
            owner = this;
            version = detail::registryVersion;
        }
        return found;
    }
    GameObject* NewObject(std::string name, ObjectHome home);
    void Register(Component* c);
    void Unregister(Component* c);
    void Awaken(Component* c);
    void Deactivate(Component* c);
    void EnableComponent(Component* c);
    void UpdateRootMembership(GameObject* go);
    void SetHome(GameObject* go, ObjectHome home);
    void BeginDormant();
    void EndDormant();
    GameObject* CloneObjects(const GameObject& source, Transform* parent, std::vector<std::pair<const GameObject*, GameObject*>>& pairs,
                             class CloneSession& session);
    void RunDestroyCallbacks(GameObject* go);
    void FreeObject(GameObject* go);
    void DestroyComponentNow(Component* c);
    void RunStarts();
    // Lists a component for frame calls as it starts: calls reach only started components, and
    // most never start (the parts of objects kept switched off), so the lists stay short.
    void AddFrameCalls(Component* c);
    // Calls `call` on the active, started components of `list`, dropping those whose call
    // reached the empty default.
    template <class Call>
    void RunFrameCalls(std::vector<Component*>& list, bool Component::*skips, Call call);
    void EndOfFrame();
    void DoLoadScene(const std::string& name);
    void Compact();

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    std::vector<Component*> components_;  // creation order; null where destroyed until compaction
    // The started ones in the same order, less those found to have no Update (or LateUpdate) of
    // their own.
    std::vector<Component*> updaters_;
    std::vector<Component*> lateUpdaters_;
    std::vector<std::unique_ptr<Object>> assets_;
    std::vector<Ref<Object>> destroyQueue_;
    struct DelayedDestroy {
        Ref<Object> target;
        float remaining;
    };
    std::vector<DelayedDestroy> delayedDestroys_;
    int dormantDepth_ = 0;
    std::vector<Ref<GameObject>> dormantCreated_;
    std::uint64_t registrations_ = 0;
    bool startPending_ = false;
    bool needsCompaction_ = false;
    double fixedAccumulator_ = 0.0;

    TimeState time_;
    ScreenState screen_;
    RoutineScheduler routines_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::vector<EngineSystem*> systemSlots_;  // by detail::SystemSlot<T>()

    struct SceneEntry {
        std::string name;
        std::function<void()> build;
    };
    std::vector<SceneEntry> scenes_;
    std::vector<std::function<void()>> beforeFirstLoad_;
    std::vector<std::function<void()>> afterFirstLoad_;
    std::string activeScene_;
    std::string pendingScene_;
    bool quitRequested_ = false;
    Engine* previous_ = nullptr;
};

// --- short forms on the current engine ---
GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
GameObject* CreateTemplate(std::string name);
GameObject* FindTemplate(std::string_view name);
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject& original, Vec3 position, Quat rotation, Transform* parent = nullptr);
void Destroy(Object* target, float delaySeconds = 0.0f);
void DontDestroyOnLoad(GameObject* root);
template <class T>
T* FindFirst(bool includeInactive = false) {
    return Engine::Current().FindFirst<T>(includeInactive);
}
template <class T>
std::vector<T*> FindAll(bool includeInactive = false) {
    return Engine::Current().FindAll<T>(includeInactive);
}

// Game and real clocks of the current engine.
struct Time {
    static float DeltaTime() { return Engine::Current().GetTime().deltaTime; }
    static float UnscaledDeltaTime() { return Engine::Current().GetTime().unscaledDeltaTime; }
    static double Now() { return Engine::Current().GetTime().time; }
    static double RealNow() { return Engine::Current().GetTime().realTime; }
    static float TimeScale() { return Engine::Current().GetTime().timeScale; }
    static void SetTimeScale(float scale) { Engine::Current().GetTime().timeScale = scale < 0.0f ? 0.0f : scale; }
    static float FixedDeltaTime() { return Engine::Current().GetTime().fixedDeltaTime; }
    static void SetFixedDeltaTime(float step) { Engine::Current().GetTime().fixedDeltaTime = step; }
    static std::uint64_t FrameCount() { return Engine::Current().GetTime().frameCount; }
};

// Scene loading and quitting on the current engine.
struct Application {
    static void Quit() { Engine::Current().Quit(); }
    static bool IsQuitRequested() { return Engine::Current().IsQuitRequested(); }
    static void LoadScene(std::string_view name) { Engine::Current().LoadScene(name); }
    static void LoadScene(int buildIndex) { Engine::Current().LoadScene(buildIndex); }
    static const std::string& ActiveSceneName() { return Engine::Current().ActiveSceneName(); }
    static int ActiveSceneIndex() { return Engine::Current().ActiveSceneIndex(); }
    static int SceneCount() { return Engine::Current().SceneCount(); }
};

// The window (or the simulated one) of the current engine.
struct Screen {
    static int Width() { return Engine::Current().GetScreen().width; }
    static int Height() { return Engine::Current().GetScreen().height; }
    static ScreenState& State() { return Engine::Current().GetScreen(); }
};

}  // namespace eng
