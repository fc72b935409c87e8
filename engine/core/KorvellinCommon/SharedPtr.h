#pragma once

#include <mutex>
#include <unordered_map>
#include <utility>

// A counted pointer whose counts live in one registry per pointee type, keyed
// by the object's address: two SharedPtr made separately from the same raw
// pointer share one count, and the last release deletes the object (through
// its virtual destructor where it has one). Only SharedPtr of the same static
// type share a count, so always hold one object through one pointee type.
template <typename T> class SharedPtr {
public:
    SharedPtr() = default;
    explicit SharedPtr(T* object) : mObject(object) { AddRef(mObject); }
    SharedPtr(const SharedPtr& other) : mObject(other.mObject) { AddRef(mObject); }
    SharedPtr(SharedPtr&& other) noexcept : mObject(std::exchange(other.mObject, nullptr)) {}
    ~SharedPtr() { Release(mObject); }

    SharedPtr& operator=(const SharedPtr& other) {
        // Add before release, so assigning a pointer to itself keeps it alive.
        T* old = mObject;
        mObject = other.mObject;
        AddRef(mObject);
        Release(old);
        return *this;
    }
    SharedPtr& operator=(SharedPtr&& other) noexcept {
        if (this != &other) {
            T* old = mObject;
            mObject = std::exchange(other.mObject, nullptr);
            Release(old);
        }
        return *this;
    }

    void Reset(T* object = nullptr) {
        T* old = mObject;
        mObject = object;
        AddRef(mObject);
        Release(old);
    }

    T* Get() const { return mObject; }
    T* operator->() const { return mObject; }
    T& operator*() const { return *mObject; }
    explicit operator bool() const { return mObject != nullptr; }
    bool operator==(const SharedPtr& other) const { return mObject == other.mObject; }

    // The count registered for the object (0 for a null pointer).
    int UseCount() const { return CountOf(mObject); }
    static int CountOf(const T* object) {
        if (!object) {
            return 0;
        }
        std::lock_guard<std::mutex> lock(Registry().mutex);
        auto it = Registry().counts.find(object);
        return it == Registry().counts.end() ? 0 : it->second;
    }

private:
    // Guarded so an odd use from the audio thread cannot corrupt the map; the
    // object is deleted outside the lock because its destructor may release
    // further pointers of the same type.
    struct TRegistry {
        std::mutex mutex;
        std::unordered_map<const T*, int> counts;
    };
    static TRegistry& Registry() {
        // Never destroyed: pointers held by other statics may release at exit.
        static TRegistry* registry = new TRegistry();
        return *registry;
    }

    static void AddRef(T* object) {
        if (!object) {
            return;
        }
        std::lock_guard<std::mutex> lock(Registry().mutex);
        ++Registry().counts[object];
    }
    static void Release(T* object) {
        if (!object) {
            return;
        }
        bool last = false;
        {
            std::lock_guard<std::mutex> lock(Registry().mutex);
            auto it = Registry().counts.find(object);
            if (it != Registry().counts.end() && --it->second <= 0) {
                Registry().counts.erase(it);
                last = true;
            }
        }
        if (last) {
            delete object;
        }
    }

    T* mObject = nullptr;
};
