#pragma once

#include <memory>
#include <vector>

class DrawObject;
class ObjectsManager;

// Hears what happens to a transient-effect list; every operation defaults to nothing.
// Called from inside the list's own operations: an implementation may add,
// remove or clear effects of the list (an update takes them out once its walk
// is over), but never deletes an effect it did not take back itself.
class ObjectsManagerListener {
public:
    virtual ~ObjectsManagerListener() = default;
    virtual void OnObjectAdded(DrawObject* object) { (void)object; }
    // Told once per effect. A finished effect stays alive until the update
    // that saw it finish has walked the whole list.
    virtual void OnObjectRemoved(DrawObject* object) { (void)object; }
    virtual void OnObjectsEmpty(ObjectsManager* manager) { (void)manager; }
};

// Short-lived drawables, each with a start delay: drawn once their delay has
// passed, updated from the next frame on, deleted once they report finished.
// An effect reports its end through DrawObject::IsFinished; it never deletes
// itself. What finishes, is removed or is cleared while an update walks the
// list is marked done and leaves the list in one sweep after the walk.
class ObjectsManager final {
public:
    struct Entry {
        float elapsed = 0.0f;
        float delay = 0.0f;
        std::unique_ptr<DrawObject> object;
        bool started = false;
        // Out of the list already; the entry goes at the end of the running update.
        bool done = false;
    };

    ObjectsManager() = default;
    ~ObjectsManager();
    ObjectsManager(const ObjectsManager&) = delete;
    ObjectsManager& operator=(const ObjectsManager&) = delete;

    void Add(std::unique_ptr<DrawObject> object, float delay);
    // Takes the object over, as above.
    void Add(DrawObject* object, float delay);
    // Hands the object back without deleting it; false when it is not listed.
    bool Remove(DrawObject* object);
    // Remove, the caller receiving the object as its owner (null when not listed).
    std::unique_ptr<DrawObject> Take(DrawObject* object);
    // The first object named "909090", or null.
    DrawObject* FindMarker() const;
    // Effects added while it runs (by an effect or a listener) are updated in
    // this same pass.
    void Update(float dt);
    void Draw();
    // Deletes every object, telling nobody.
    void Clear();

    bool IsEmpty() const { return Count() == 0; }
    int Count() const { return static_cast<int>(mEntries.size()) - mDoneCount; }
    // The listed objects in the order they were added (outside an update: all live).
    const std::vector<Entry>& GetEntries() const { return mEntries; }

    bool mOwnsObjects = true;
    ObjectsManagerListener* mListener = nullptr; // not owned

private:
    // Index of the live entry holding the object, or -1.
    int Find(const DrawObject* object) const;
    void MarkDone(Entry& entry);
    // Erases the entries marked done; true when any went.
    bool SweepDone();
    // Gives up every object without deleting it (a list that does not own them).
    void ReleaseAll();

    std::vector<Entry> mEntries;
    int mDoneCount = 0;
    // An entry finished or was removed (not cleared) during the running update.
    bool mToldRemoval = false;
    // Nesting depth of running updates; removals wait until it is back to 0.
    int mWalks = 0;
};
