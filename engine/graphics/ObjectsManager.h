#pragma once

#include <vector>

class DrawObject;
class ObjectsManager;

// Hears what happens to a transient-effect list; every operation defaults to nothing.
class ObjectsManagerListener {
public:
    virtual ~ObjectsManagerListener() = default;
    virtual void OnObjectAdded(DrawObject* object) { (void)object; }
    // The object is deleted right after when the list owns it.
    virtual void OnObjectRemoved(DrawObject* object) { (void)object; }
    virtual void OnObjectsEmpty(ObjectsManager* manager) { (void)manager; }
};

// Short-lived drawables, each with a start delay: drawn once their delay has
// passed, updated from the next frame on, deleted once they report finished.
class ObjectsManager final {
public:
    struct Entry {
        float elapsed = 0.0f;
        float delay = 0.0f;
        DrawObject* object = nullptr;
        bool started = false;
    };

    ObjectsManager() = default;
    ~ObjectsManager();
    ObjectsManager(const ObjectsManager&) = delete;
    ObjectsManager& operator=(const ObjectsManager&) = delete;

    // Takes the object over (when the list owns its objects).
    void Add(DrawObject* object, float delay);
    // Hands the object back without deleting it; false when it is not listed.
    bool Remove(DrawObject* object);
    // The first object named "909090", or null.
    DrawObject* FindMarker() const;
    // Safe when a listener or an object adds entries while it runs.
    void Update(float dt);
    void Draw();
    // Deletes every object, telling nobody.
    void Clear();

    bool IsEmpty() const { return mEntries.empty(); }
    int Count() const { return static_cast<int>(mEntries.size()); }
    // The listed objects in the order they were added.
    const std::vector<Entry>& GetEntries() const { return mEntries; }

    bool mOwnsObjects = true;
    ObjectsManagerListener* mListener = nullptr; // not owned

private:
    std::vector<Entry> mEntries;
};
