#include "engine/graphics/ObjectsManager.h"

#include "engine/core/SharedStringConstants.h"
#include "engine/graphics/DrawObject.h"

#include <algorithm>
#include <utility>

ObjectsManager::~ObjectsManager() {
    if (mOwnsObjects) {
        Clear();
    } else {
        ReleaseAll();
    }
}

void ObjectsManager::Add(std::unique_ptr<DrawObject> object, float delay) {
    DrawObject* added = object.get();
    Entry entry;
    entry.delay = delay;
    entry.object = std::move(object);
    entry.started = delay == 0.0f;
    mEntries.push_back(std::move(entry));
    if (mListener) {
        mListener->OnObjectAdded(added);
    }
}

void ObjectsManager::Add(DrawObject* object, float delay) {
    Add(std::unique_ptr<DrawObject>(object), delay);
}

int ObjectsManager::Find(const DrawObject* object) const {
    for (size_t i = 0; i < mEntries.size(); ++i) {
        if (!mEntries[i].done && mEntries[i].object.get() == object) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void ObjectsManager::MarkDone(Entry& entry) {
    entry.done = true;
    ++mDoneCount;
}

std::unique_ptr<DrawObject> ObjectsManager::Take(DrawObject* object) {
    const int index = Find(object);
    if (index < 0) {
        return nullptr;
    }
    // Out of the list before the listener hears of it: it cannot take it twice.
    std::unique_ptr<DrawObject> taken = std::move(mEntries[static_cast<size_t>(index)].object);
    MarkDone(mEntries[static_cast<size_t>(index)]);
    if (mWalks > 0) {
        // The running update erases the entry and tells of an empty list.
        mToldRemoval = true;
        if (mListener) {
            mListener->OnObjectRemoved(object);
        }
        return taken;
    }
    if (mListener) {
        mListener->OnObjectRemoved(object);
    }
    SweepDone();
    if (mEntries.empty() && mListener) {
        mListener->OnObjectsEmpty(this);
    }
    return taken;
}

bool ObjectsManager::Remove(DrawObject* object) {
    // The caller owns the object from now on.
    return Take(object).release() != nullptr;
}

DrawObject* ObjectsManager::FindMarker() const {
    for (const Entry& entry : mEntries) {
        if (!entry.done && entry.object &&
            entry.object->mName == SharedStringConstants::MarkerObjectName) {
            return entry.object.get();
        }
    }
    return nullptr;
}

void ObjectsManager::Update(float dt) {
    ++mWalks;
    // Index-based: entries appended by an effect or a listener are handled in
    // this pass. Nothing leaves the vector before the walk is over.
    size_t i = 0;
    for (;;) {
        for (; i < mEntries.size(); ++i) {
            Entry& entry = mEntries[i];
            if (entry.done) {
                continue;
            }
            if (entry.delay > 0.0f && entry.delay > entry.elapsed) {
                entry.elapsed += dt;
                if (entry.elapsed >= entry.delay) {
                    entry.started = true;
                }
                continue;
            }
            DrawObject* object = entry.object.get();
            object->Update(dt);
            // The update may have appended entries (the reference is stale) or
            // handed this object back to someone: then it is not ours to ask.
            Entry& updated = mEntries[i];
            if (updated.done || !mOwnsObjects || !object->IsFinished()) {
                continue;
            }
            MarkDone(updated);
            mToldRemoval = true;
            if (mListener) {
                mListener->OnObjectRemoved(object);
            }
        }
        if (mWalks > 1) {
            break; // the outermost update sweeps
        }
        const bool told = mToldRemoval;
        mToldRemoval = false;
        SweepDone();
        i = mEntries.size();
        if (!told || !mEntries.empty()) {
            break;
        }
        if (mListener) {
            mListener->OnObjectsEmpty(this);
        }
        if (mEntries.empty()) {
            break;
        }
        // The listener started new effects: they run in this pass too.
        i = 0;
    }
    --mWalks;
}

bool ObjectsManager::SweepDone() {
    if (mDoneCount == 0) {
        return false;
    }
    mEntries.erase(std::remove_if(mEntries.begin(), mEntries.end(),
                                  [](const Entry& entry) { return entry.done; }),
                   mEntries.end());
    mDoneCount = 0;
    return true;
}

void ObjectsManager::Draw() {
    for (const Entry& entry : mEntries) {
        if (entry.started && !entry.done) {
            entry.object->Draw(1.0f);
        }
    }
}

void ObjectsManager::Clear() {
    if (mWalks > 0) {
        // An effect or a listener of the running update may still be on the
        // stack: the objects go with the sweep after the walk.
        for (Entry& entry : mEntries) {
            if (!entry.done) {
                MarkDone(entry);
            }
        }
        return;
    }
    std::vector<Entry> entries;
    entries.swap(mEntries);
    mDoneCount = 0;
    // Destroyed in the order they were added.
    for (Entry& entry : entries) {
        entry.object.reset();
    }
}

void ObjectsManager::ReleaseAll() {
    for (Entry& entry : mEntries) {
        (void)entry.object.release();
    }
    mEntries.clear();
}
