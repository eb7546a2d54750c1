/*
 * Objects are kept in objects_ in creation order, and handles reach them through slots_, where a
 * generation number tells a live object from a freed one. Create, enable and disable hooks run at
 * once or when the outermost build ends, while first frames wait in pendingStart_ and deleted
 * objects stay allocated in deleteQueue_ until freeDeleted(). The per-frame passes walk cached
 * lists of indices into objects_, so code that may wake an object or move its place has to call
 * hooksMayWake(). Hooks may change the tree while they are being sent, which is why marks are set
 * before a hook is called and conditions are tested again after it.
 */
#include "runtime/World.h"

#include "runtime/Component.h"
#include "runtime/Log.h"

#include <algorithm>
#include <cassert>

namespace rt {

namespace {
World* g_world = nullptr;
} // namespace

World::World() {
    assert(g_world == nullptr && "one World at a time");
    g_world = this;
    slots_.push_back({}); // slot 0 is the null reference
    objects_.reserve(256);
    pendingStart_.reserve(256);
    startBatch_.reserve(256);
    deleteQueue_.reserve(64);
    freeBatch_.reserve(64);
}

World::~World() {
    // Objects deleted this frame are queued already; queueing them twice would free them twice.
    for (auto& o : objects_) {
        // Only roots are queued, since free() takes the children with them.
        if (o && o->parent() == nullptr && !o->deleted_) {
            markDeleted(*o);
            deleteQueue_.push_back(o.get());
        }
    }
    freeDeleted();
    scheduler_.clear();
    // Cleared last, so onDestroy hooks can still reach the world through current().
    g_world = nullptr;
}

World* World::current() {
    return g_world;
}

// --- building ---------------------------------------------------------------------------------

SceneObject& World::create(std::string name, SceneObject* parent) {
    auto object = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject& o = *object;
    std::uint32_t slot;
    // The last freed slot is reused first. free() has raised its generation, so refs to the former
    // object do not resolve to the new one.
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(slots_.size());
        slots_.push_back({});
        // Every slot can come back at once: freeing objects later, in a frame that makes none
        // (expired effects), then never allocates.
        freeSlots_.reserve(slots_.capacity());
    }
    slots_[slot].object = &o;
    o.slot_ = slot;
    o.generation_ = slots_[slot].generation;
    o.sequence_ = nextSequence_++;
    objects_.push_back(std::move(object));
    ++liveObjects_;
    hooksMayWake();
    if (parent) {
        o.transform().setParent(&parent->transform(), false);
        // A child made under a hidden parent starts hidden.
        o.activeInHierarchy_ = parent->activeInHierarchy();
    }
    return o;
}

SceneObject& World::instantiate(const Template& t) {
    return instantiate(t, t.position, t.eulerAngles);
}

SceneObject& World::instantiate(const Template& t, Vec3 position, Vec3 eulerAngles) {
    // The build bracket holds onCreate back until t.build has added the components and filled
    // their fields. Builds nest: an instantiate() inside t.build raises the depth to 2, and its
    // hooks wait for the outermost endBuild().
    beginBuild();
    SceneObject& o = create(t.name);
    o.transform().setLocalPosition(position);
    o.transform().setLocalEulerAngles(eulerAngles);
    o.transform().setLocalScale(t.scale);
    if (t.build) {
        t.build(o);
    }
    endBuild();
    return o;
}

const Template* World::addTemplate(Template t) {
    templates_.push_back(std::make_unique<Template>(std::move(t)));
    return templates_.back().get();
}

// An instantiate() made by a hook in this loop runs its own endBuild() at depth 0, which walks the
// list from the start and clears it. The marks in activate() keep hooks from being sent twice, and
// the outer loop then ends because the size is 0.
void World::endBuild() {
    if (--buildDepth_ > 0) {
        return;
    }
    // Created hooks may build more (instantiate in onCreate): the list can grow while we walk it.
    for (std::size_t i = 0; i < pendingCreate_.size(); ++i) {
        Component* c = pendingCreate_[i];
        // A component on a hidden object is dropped from the list here; refreshActivity() creates
        // it when the object is first shown.
        if (!c->object().isDeleted() && c->object().activeInHierarchy()) {
            activate(*c);
        }
    }
    pendingCreate_.clear();
}

void World::componentAdded(Component& c) {
    hooksMayWake();
    if (buildDepth_ > 0) {
        pendingCreate_.push_back(&c);
    } else if (c.object().activeInHierarchy()) {
        activate(c);
    }
}

// Safe to call repeatedly, because created_ and enableSent_ are set before their hooks run.
// onCreate is sent even to a disabled component.
void World::activate(Component& c) {
    if (!c.created_) {
        c.created_ = true;
        c.onCreate();
    }
    // Tested after onCreate, which may have disabled the component or hidden its object.
    if (c.enabled_ && !c.enableSent_ && c.object().activeInHierarchy()) {
        c.enableSent_ = true;
        c.onEnable();
        queueFirstFrame(c);
    }
}

void World::deactivate(Component& c) {
    // Pairs the hooks: onDisable goes only to a component that has had onEnable.
    if (c.enableSent_) {
        c.enableSent_ = false;
        c.onDisable();
    }
}

void World::queueFirstFrame(Component& c) {
    // startQueued_ stays set until runFirstFrames() takes the entry, so switching a component off
    // and on does not queue it twice. One queued in frame 10 gets its first frame in frame 11 at
    // the earliest.
    if (!c.started_ && !c.startQueued_) {
        c.startQueued_ = true;
        pendingStart_.push_back({&c, c.object().ref(), sequenceClock().frame});
    }
}

void World::activityChanged(SceneObject& object) {
    refreshActivity(object);
}

void World::refreshActivity(SceneObject& o) {
    const SceneObject* parent = o.parent();
    const bool active = o.activeSelf_ && !o.deleted_ && (!parent || parent->activeInHierarchy_);
    // No change here means none below, as the children's state derives from this one, so the
    // subtree is skipped.
    if (active == o.activeInHierarchy_) {
        return;
    }
    o.activeInHierarchy_ = active;
    if (active) {
        hooksMayWake();
    } else {
        // Hiding leaves wakeCount_ alone: a running pass tests each object before its hooks and
        // can keep its list.
        fixedStepPass_.stale = framePass_.stale = overlayPass_.stale = true;
    }
    // By index with the size read each time, because a hook may add components.
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        if (active) {
            // During a build the created hooks wait for the end of the build.
            if (buildDepth_ == 0 || c.created_) {
                activate(c);
            }
        } else {
            deactivate(c);
        }
    }
    for (int i = 0; i < o.childCount(); ++i) {
        refreshActivity(*o.child(i));
    }
}

void World::enabledChanged(Component& c) {
    if (c.enabled_) {
        hooksMayWake();
        if (c.object().activeInHierarchy() && (buildDepth_ == 0 || c.created_)) {
            activate(c);
        }
    } else {
        deactivate(c);
    }
}

// --- deleting ---------------------------------------------------------------------------------

void World::markDeleted(SceneObject& o) {
    o.deleted_ = true;
    for (int i = 0; i < o.childCount(); ++i) {
        markDeleted(*o.child(i));
    }
}

void World::destroy(SceneObject* object) {
    if (!object || object->deleted_) {
        return;
    }
    // Marked before deactivation, because refreshActivity() reads deleted_ to find the object
    // inactive. It also makes a destroy() of the same subtree from an onDisable hook return at
    // once.
    markDeleted(*object);
    // Deactivate from the top so onDisable runs once per component, children after parents.
    const bool wasActive = object->activeInHierarchy_;
    if (wasActive) {
        refreshActivity(*object);
    }
    // The memory stays valid until freeDeleted(), so pointers held by the running phase do not
    // dangle.
    deleteQueue_.push_back(object);
}

void World::destroy(SceneObject* object, double seconds) {
    if (!object || object->deleted_) {
        return;
    }
    scheduler_.destroyAfter(*object, seconds);
}

void World::sendDestroyed(SceneObject& o) {
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        // A component that never had onCreate gets no onDestroy.
        if (c.created_) {
            c.onDestroy();
        }
    }
    for (int i = 0; i < o.childCount(); ++i) {
        sendDestroyed(*o.child(i));
    }
}

void World::free(SceneObject& o) {
    // Each freed child detaches itself from its parent below, so the count falls and the loop
    // ends.
    while (o.childCount() > 0) {
        free(*o.child(o.childCount() - 1));
    }
    o.transform().setParent(nullptr, false);
    Slot& slot = slots_[o.slot_];
    slot.object = nullptr;
    // A ref holding slot 7 and generation 3 stops resolving once the slot moves to generation 4.
    ++slot.generation;
    freeSlots_.push_back(o.slot_);
    // Queued again by an onDestroy after its parent was queued: it is gone with the parent.
    std::erase(deleteQueue_, &o);
    // The entry is emptied, not erased, so indices stay put until freeDeleted() compacts the list
    // once for the whole batch. The reset destroys o, which must not be used after it.
    for (auto& owned : objects_) {
        if (owned.get() == &o) {
            owned.reset();
            break;
        }
    }
    --liveObjects_;
    hasFreedSlots_ = true;
}

void World::freeDeleted() {
    // onDestroy may delete more objects; loop until nothing is left to free.
    while (!deleteQueue_.empty()) {
        // The swap leaves deleteQueue_ empty for objects that onDestroy hooks delete; they form
        // the next round.
        freeBatch_.swap(deleteQueue_);
        // An object whose parent is also going is destroyed and freed with that parent.
        std::erase_if(freeBatch_,
                      [](SceneObject* o) { return o->parent() && o->parent()->deleted_; });
        // Every onDestroy of the batch runs before the first object is freed, so a hook can still
        // reach the others.
        for (SceneObject* o : freeBatch_) {
            sendDestroyed(*o);
        }
        for (SceneObject* o : freeBatch_) {
            free(*o);
        }
        freeBatch_.clear();
    }
    if (hasFreedSlots_) {
        std::erase_if(objects_, [](const auto& o) { return o == nullptr; });
        hasFreedSlots_ = false;
        hooksMayWake(); // the places in objects_ moved
    }
}

// --- scenes -----------------------------------------------------------------------------------

void World::registerScene(std::string name, SceneBuilder build) {
    scenes_.add(std::move(name), std::move(build));
}

bool World::hasScene(std::string_view name) const {
    return scenes_.has(name);
}

void World::openScene(std::string_view name) {
    scenes_.request(name);
}

void World::openSceneNow(std::string_view name) {
    if (scenes_.request(name)) {
        changeScene();
    }
}

void World::keepOnLoad(SceneObject* object) {
    if (!object) {
        return;
    }
    // changeScene() looks at the mark on roots only, so it goes on the root and keeps the whole
    // tree, not just this object.
    SceneObject* root = object;
    while (root->parent()) {
        root = root->parent();
    }
    root->keepOnLoad_ = true;
}

void World::changeScene() {
    scenes_.clearRequest();
    for (auto& o : objects_) {
        if (o && o->parent() == nullptr && !o->keepOnLoad_ && !o->deleted_) {
            destroy(o.get());
        }
    }
    // The old objects go before the templates, because their last hooks may still use pointers
    // from addTemplate(). An object kept across scenes must not use such a pointer afterwards.
    freeDeleted();
    templates_.clear();
    const SceneBuilder& build = scenes_.enterRequested();
    if (sceneOpening_) {
        sceneOpening_();
    }
    // The whole scene is one build, so an onCreate hook can find() objects that the builder made
    // later than its own.
    beginBuild();
    build(*this);
    endBuild();
    // Runs after the create hooks, and reaches kept objects as well as new ones. Disabled
    // components get onSceneOpened too, provided they were created.
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        SceneObject* o = objects_[i].get();
        if (!o || !o->activeInHierarchy()) {
            continue;
        }
        for (std::size_t k = 0; k < o->components_.size(); ++k) {
            Component& c = *o->components_[k];
            if (c.created_) {
                c.onSceneOpened();
            }
        }
    }
    // For whoever reads the log from outside (the window tests wait for it): where the game is.
    log("Scene " + scenes_.current() + " opened");
}

// --- queries ----------------------------------------------------------------------------------

SceneObject* World::find(std::string_view name) const {
    for (const auto& o : objects_) {
        if (o && o->activeInHierarchy() && o->name() == name) {
            return o.get();
        }
    }
    return nullptr;
}

SceneObject* World::resolve(std::uint32_t slot, std::uint32_t generation) const {
    // A deleted object still resolves until it is freed; callers that need a live one have to
    // check isDeleted(), as alive() does.
    if (slot == 0 || slot >= slots_.size() || slots_[slot].generation != generation) {
        return nullptr;
    }
    return slots_[slot].object;
}

bool World::alive(const ObjectRef& ref) {
    SceneObject* o = ref.get();
    return o && !o->isDeleted();
}

// --- frame phases -----------------------------------------------------------------------------

void World::runFirstFrames() {
    const std::uint64_t frame = sequenceClock().frame;
    // Components enabled during this pass (first frames that build objects) wait a frame.
    startBatch_.clear();
    std::erase_if(pendingStart_, [&](const PendingStart& p) {
        if (p.frame >= frame) {
            return false;
        }
        startBatch_.push_back(p);
        return true;
    });
    // The hooks run from the batch, which leaves pendingStart_ free to grow under them.
    for (const PendingStart& p : startBatch_) {
        // Checked through the ref before the component pointer is used, because the object may
        // have been freed since it was queued.
        if (!alive(p.owner)) {
            continue;
        }
        Component& c = *p.component;
        // Cleared even if the component is disabled now, so that enabling it later queues it
        // again.
        c.startQueued_ = false;
        if (!c.started_ && c.isActiveAndEnabled()) {
            c.started_ = true;
            c.onFirstFrame();
        }
    }
}

// An object whose components all leave the hook empty or are disabled is skipped until a
// component is added to it or enabled: most objects have no per-frame script running.
template <bool Component::*Quiet, void (Component::*Hook)()>
void World::runHookOn(SceneObject& o, std::uint8_t quietBit) {
    bool allQuiet = true;
    for (std::size_t k = 0; k < o.components_.size(); ++k) {
        Component& c = *o.components_[k];
        // Activity is tested for each component, because the hook of an earlier one may hide or
        // delete the object.
        if (!(c.*Quiet) && c.started_ && c.enabled_ && o.activeInHierarchy()) {
            (c.*Hook)();
        }
        // One not started yet may still run the hook; a disabled one clears the mark when
        // it is enabled again.
        allQuiet = allQuiet && (c.*Quiet || (c.started_ && !c.enabled_));
    }
    if (allQuiet) {
        o.quietHooks_ |= quietBit;
        // The next pass rebuilds its list without this object; the current pass carries on with
        // the one it has.
        hookPass(quietBit).stale = true;
    }
}

template <bool Component::*Quiet, void (Component::*Hook)()>
void World::runEveryFrameHook(std::uint8_t quietBit) {
    HookPass& pass = hookPass(quietBit);
    // Taken before any hook runs, so objects made during the pass are left to a later one. The
    // indices hold meanwhile, because objects_ is compacted only in freeDeleted().
    const std::size_t count = objects_.size();
    auto runs = [&](std::size_t i) {
        SceneObject* o = objects_[i].get();
        return o && o->activeInHierarchy() && (o->quietHooks_ & quietBit) == 0;
    };
    if (pass.stale) {
        pass.awake.clear();
        for (std::size_t i = 0; i < count; ++i) {
            if (runs(i)) {
                pass.awake.push_back(static_cast<std::uint32_t>(i));
            }
        }
        // Reset before the hooks run, so a change made by one of them marks the list for the next
        // pass.
        pass.stale = false;
    }
    const std::uint64_t wakes = wakeCount_;
    std::size_t next = 0;
    for (std::size_t k = 0; k < pass.awake.size(); ++k) {
        const std::size_t i = pass.awake[k];
        // An earlier hook may have hidden or deleted an object that is still on the list.
        if (runs(i)) {
            runHookOn<Quiet, Hook>(*objects_[i], quietBit);
        }
        next = i + 1;
        // With the list {2, 9}, if the hook on 2 wakes 5, the scan starts at 3 and reaches 5 and
        // then 9, each once. An object woken at 1 is already behind and waits for the next pass.
        if (wakeCount_ != wakes) {
            // A hook woke an object the list may not hold: the rest of the pass looks at all.
            for (std::size_t j = next; j < count; ++j) {
                if (runs(j)) {
                    runHookOn<Quiet, Hook>(*objects_[j], quietBit);
                }
            }
            return;
        }
    }
}

World::HookPass& World::hookPass(std::uint8_t quietBit) {
    return quietBit == kQuietFixedStep ? fixedStepPass_
           : quietBit == kQuietFrame   ? framePass_
                                       : overlayPass_;
}

void World::hooksMayWake() {
    // The count tells a pass that is already running; the stale marks tell the later ones.
    ++wakeCount_;
    fixedStepPass_.stale = true;
    framePass_.stale = true;
    overlayPass_.stale = true;
}

void World::runFixedStep() {
    runEveryFrameHook<&Component::noFixedStep_, &Component::onFixedStep>(kQuietFixedStep);
}

void World::runFrame() {
    runEveryFrameHook<&Component::noFrame_, &Component::onFrame>(kQuietFrame);
}

void World::runOverlay() {
    runEveryFrameHook<&Component::noOverlay_, &Component::onOverlay>(kQuietOverlay);
}

void World::sendBackground() {
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        SceneObject* o = objects_[i].get();
        if (!o || o->isDeleted()) {
            continue;
        }
        for (std::size_t k = 0; k < o->components_.size(); ++k) {
            Component& c = *o->components_[k];
            // Hidden objects and disabled components are told as well, unlike in the per-frame
            // hooks.
            if (c.created_) {
                c.onBackground();
            }
        }
    }
}

void World::sendPress(SceneObject* o) {
    if (!o || !o->activeInHierarchy()) {
        return;
    }
    for (std::size_t k = 0; k < o->components_.size(); ++k) {
        Component& c = *o->components_[k];
        // Tested at each step, because an earlier onPress may disable the next component or hide
        // the object.
        if (c.isActiveAndEnabled()) {
            c.onPress();
        }
    }
}

void World::sendRelease(SceneObject* o) {
    if (!o || o->isDeleted()) {
        return;
    }
    for (std::size_t k = 0; k < o->components_.size(); ++k) {
        Component& c = *o->components_[k];
        if (c.isActiveAndEnabled()) {
            c.onRelease();
        }
    }
}

void World::startSequence(Component& owner, Sequence sequence) {
    scheduler_.startSequence(owner, std::move(sequence));
}

void World::callAfter(Component& owner, double seconds, Callback call) {
    scheduler_.callAfter(owner, seconds, std::move(call));
}

void World::cancelCalls(Component& owner) {
    scheduler_.cancelCalls(owner);
}

void World::runSequences() {
    scheduler_.run(*this);
}

void World::endFrame() {
    freeDeleted();
    scheduler_.sweep();
    // A scene opens last, outside every pass, because changeScene() frees objects and shifts the
    // indices the passes rely on.
    if (scenes_.requested()) {
        changeScene();
    }
}

} // namespace rt
