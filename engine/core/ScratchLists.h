#pragma once
// ScratchLists<T>: reusable lists for the runtime's walks and batches, one per nesting depth, so a walk that
// starts another walk (a callback destroying or waking objects) gets a list of its own, and steady play
// reuses the capacity the lists grew to instead of allocating. Take() leases the next list, cleared; the
// lease hands it back, cleared again, when it goes out of scope.
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/Assert.h"

namespace engine {

template <class T> class ScratchLists {
public:
    class Lease {
    public:
        explicit Lease(ScratchLists& owner) : owner_(owner), list_(owner.Acquire()) {}
        ~Lease() { owner_.Release(); }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        std::vector<T>& operator*() const { return list_; }
        std::vector<T>* operator->() const { return &list_; }

    private:
        ScratchLists& owner_;
        std::vector<T>& list_;
    };

    /// Lists for the first few depths are made at once with room for a typical walk, so the first deep walk
    /// in play (a death that destroys and spawns) does not grow them.
    ScratchLists() {
        for (size_t i = 0; i < kReadyDepths; ++i) {
            lists_.push_back(std::make_unique<std::vector<T>>());
            lists_.back()->reserve(kReadyCapacity);
        }
    }

    Lease Take() { return Lease(*this); }

private:
    std::vector<T>& Acquire() {
        if (depth_ == lists_.size()) lists_.push_back(std::make_unique<std::vector<T>>());
        std::vector<T>& v = *lists_[depth_++];
        v.clear();
        return v;
    }
    void Release() {
        GATECRASH_ASSERT(depth_ > 0, "scratch list released more often than taken");
        if (depth_ > 0) lists_[--depth_]->clear();
    }
    static constexpr size_t kReadyDepths = 4, kReadyCapacity = 64;
    // Behind pointers, so a list stays where it is while deeper ones are added.
    std::vector<std::unique_ptr<std::vector<T>>> lists_;
    size_t depth_ = 0;
};

}  // namespace engine
