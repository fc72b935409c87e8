#include "engine/graphics/ObjectsManager.h"

#include "engine/core/SharedStringConstants.h"
#include "engine/graphics/DrawObject.h"

ObjectsManager::~ObjectsManager() {
    if (mOwnsObjects) {
        Clear();
    }
}

void ObjectsManager::Add(DrawObject* object, float delay) {
    Entry entry;
    entry.delay = delay;
    entry.object = object;
    entry.started = delay == 0.0f;
    mEntries.push_back(entry);
    if (mListener) {
        mListener->OnObjectAdded(object);
    }
}

bool ObjectsManager::Remove(DrawObject* object) {
    for (size_t i = 0; i < mEntries.size(); ++i) {
        if (mEntries[i].object == object) {
            if (mListener) {
                mListener->OnObjectRemoved(object);
            }
            // The listener may have changed the list: find the entry again.
            for (size_t j = 0; j < mEntries.size(); ++j) {
                if (mEntries[j].object == object) {
                    mEntries.erase(mEntries.begin() + static_cast<std::ptrdiff_t>(j));
                    break;
                }
            }
            if (mEntries.empty() && mListener) {
                mListener->OnObjectsEmpty(this);
            }
            return true;
        }
    }
    return false;
}

DrawObject* ObjectsManager::FindMarker() const {
    for (const Entry& entry : mEntries) {
        if (entry.object && entry.object->mName == SharedStringConstants::MarkerObjectName) {
            return entry.object;
        }
    }
    return nullptr;
}

void ObjectsManager::Update(float dt) {
    // Index-based: entries appended by a callback are handled in this pass.
    size_t i = 0;
    while (i < mEntries.size()) {
        Entry& entry = mEntries[i];
        if (entry.delay > 0.0f && entry.delay > entry.elapsed) {
            entry.elapsed += dt;
            if (entry.elapsed >= entry.delay) {
                entry.started = true;
            }
            ++i;
            continue;
        }
        DrawObject* object = entry.object;
        object->Update(dt);
        if (mOwnsObjects && object->IsFinished()) {
            if (mListener) {
                mListener->OnObjectRemoved(object);
            }
            if (i < mEntries.size() && mEntries[i].object == object) {
                mEntries.erase(mEntries.begin() + static_cast<std::ptrdiff_t>(i));
            }
            delete object;
            if (mEntries.empty() && mListener) {
                mListener->OnObjectsEmpty(this);
            }
            continue;
        }
        ++i;
    }
}

void ObjectsManager::Draw() {
    for (size_t i = 0; i < mEntries.size(); ++i) {
        if (mEntries[i].started) {
            mEntries[i].object->Draw(1.0f);
        }
    }
}

void ObjectsManager::Clear() {
    std::vector<Entry> entries;
    entries.swap(mEntries);
    for (Entry& entry : entries) {
        delete entry.object;
    }
}
