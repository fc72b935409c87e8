#pragma once

#include <utility>

template <typename T> class WeakRefHandle;

// The engine's shared owning handle. Strong handles share a use count; the
// use-count cell itself lives while any handle, strong or weak, refers to it,
// so a weak handle can tell that the object is gone.
template <typename T> class RefHandle {
public:
    RefHandle() = default;
    explicit RefHandle(T* object) {
        if (object) {
            mObject = object;
            mUseCount = new int(1);
            mCellRefs = new int(1);
        }
    }
    RefHandle(const RefHandle& other) { Share(other); }
    RefHandle(RefHandle&& other) noexcept
        : mObject(std::exchange(other.mObject, nullptr)),
          mUseCount(std::exchange(other.mUseCount, nullptr)),
          mCellRefs(std::exchange(other.mCellRefs, nullptr)) {}
    ~RefHandle() { Reset(); }

    RefHandle& operator=(const RefHandle& other) {
        if (mObject != other.mObject) {
            Reset();
            Share(other);
        }
        return *this;
    }
    RefHandle& operator=(RefHandle&& other) noexcept {
        if (this != &other) {
            if (mObject == other.mObject) {
                other.Reset();
            } else {
                Reset();
                mObject = std::exchange(other.mObject, nullptr);
                mUseCount = std::exchange(other.mUseCount, nullptr);
                mCellRefs = std::exchange(other.mCellRefs, nullptr);
            }
        }
        return *this;
    }

    void ResetTo(T* object) { *this = RefHandle(object); }

    // Drops this handle's share; the last strong handle deletes the object.
    // Where T is only declared, delete would skip its destructor (a texture
    // would stay in the live list), so that does not compile, as with
    // std::unique_ptr: include the type's header where a handle dies.
    void Reset() {
        static_assert(sizeof(T) > 0, "RefHandle cannot delete an incomplete type");
        if (mUseCount) {
            if (--*mUseCount == 0) {
                delete mObject;
            }
            DropCell();
        }
        mObject = nullptr;
    }

    T* Get() const { return mObject; }
    T* operator->() const { return mObject; }
    T& operator*() const { return *mObject; }
    bool IsEmpty() const { return mObject == nullptr; }
    explicit operator bool() const { return mObject != nullptr; }
    int UseCount() const { return mUseCount ? *mUseCount : 0; }

private:
    friend class WeakRefHandle<T>;

    void Share(const RefHandle& other) {
        if (other.mUseCount) {
            mObject = other.mObject;
            mUseCount = other.mUseCount;
            mCellRefs = other.mCellRefs;
            ++*mUseCount;
            ++*mCellRefs;
        }
    }
    void DropCell() {
        if (--*mCellRefs == 0) {
            delete mUseCount;
            delete mCellRefs;
        }
        mUseCount = nullptr;
        mCellRefs = nullptr;
    }

    T* mObject = nullptr;
    int* mUseCount = nullptr;
    int* mCellRefs = nullptr;
};

// Non-owning form of RefHandle: keeps the use-count cell alive, not the object.
template <typename T> class WeakRefHandle {
public:
    WeakRefHandle() = default;
    explicit WeakRefHandle(const RefHandle<T>& strong) {
        Take(strong.mObject, strong.mUseCount, strong.mCellRefs);
    }
    WeakRefHandle(const WeakRefHandle& other) {
        Take(other.mObject, other.mUseCount, other.mCellRefs);
    }
    WeakRefHandle& operator=(const WeakRefHandle& other) {
        if (this != &other) {
            Release();
            Take(other.mObject, other.mUseCount, other.mCellRefs);
        }
        return *this;
    }
    ~WeakRefHandle() { Release(); }

    // A strong handle on the object while it lives, else an empty handle.
    RefHandle<T> Lock() const {
        RefHandle<T> strong;
        if (mUseCount && *mUseCount > 0) {
            strong.mObject = mObject;
            strong.mUseCount = mUseCount;
            strong.mCellRefs = mCellRefs;
            ++*mUseCount;
            ++*mCellRefs;
        }
        return strong;
    }
    bool Expired() const { return !mUseCount || *mUseCount == 0; }

private:
    void Take(T* object, int* useCount, int* cellRefs) {
        if (useCount) {
            mObject = object;
            mUseCount = useCount;
            mCellRefs = cellRefs;
            ++*mCellRefs;
        }
    }
    void Release() {
        if (mCellRefs && --*mCellRefs == 0) {
            delete mUseCount;
            delete mCellRefs;
        }
        mObject = nullptr;
        mUseCount = nullptr;
        mCellRefs = nullptr;
    }

    T* mObject = nullptr;
    int* mUseCount = nullptr;
    int* mCellRefs = nullptr;
};
