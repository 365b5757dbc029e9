#pragma once
// Event<Args...>: a multicast event. Listeners are added by identity (object + member function) and removed
// the same way; a listener added twice runs twice. Listeners whose object was deleted are dropped. Each call
// runs inside the callback guard, so one faulty listener does not stop the others. Subscribing or
// unsubscribing while the event is being raised is safe: new listeners run from the next raise. A listener
// removed and added again (a trigger arming on every entry) reuses the entry the last one left: steady play
// allocates nothing for it.
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Assert.h"
#include "engine/core/Guard.h"
#include "engine/core/Object.h"

namespace engine {

template <class... Args> class Event {
public:
    Event() = default;
    Event(const Event&) = default;
    /// Takes the other's listeners; the entries this one lets go of stay as its spares (a reused object's
    /// events, made fresh from a pristine copy, subscribe again without allocating).
    Event& operator=(const Event& o) {
        if (this == &o) return *this;
        for (auto& e : entries_)
            if (e.use_count() == 1) {
                *e = Entry{};
                spare_.push_back(std::move(e));
            }
        entries_ = o.entries_;
        raising_ = o.raising_;
        lastToken_ = o.lastToken_;
        return *this;
    }

    template <class C, class M> void Subscribe(C* target, M method) {
        Entry& e = NewEntry();
        e.target = target;
        e.key = KeyOf(method);
        if constexpr (std::is_base_of_v<Object, C>) e.life = static_cast<const Object*>(target)->Handle();
        e.member = &CallMember<C, M>;  // the method's bytes are the key: nothing to capture
    }
    template <class C, class M> void Unsubscribe(C* target, M method) {
        auto key = KeyOf(method);
        for (auto& e : entries_) {
            if (!e->removed && e->target == target && e->key == key) {
                e->removed = true;
                break;
            }
        }
        Compact();
    }
    /// A free listener (lambda); returns a token for Unsubscribe(token).
    int Subscribe(std::function<void(Args...)> fn) {
        Entry& e = NewEntry();
        e.token = ++lastToken_;
        e.call = std::move(fn);
        return e.token;
    }
    void Unsubscribe(int token) {
        for (auto& e : entries_)
            if (!e->removed && e->token == token) {
                e->removed = true;
                break;
            }
        Compact();
    }
    void Clear() {
        for (auto& e : entries_) e->removed = true;
        Compact();
    }
    size_t Count() const {
        size_t n = 0;
        for (auto& e : entries_)
            if (Live(*e)) ++n;
        return n;
    }

    void Invoke(Args... args) {
        ++raising_;
        size_t n = entries_.size();
        for (size_t i = 0; i < n; ++i) {
            std::shared_ptr<Entry> e = entries_[i];  // keeps the listener alive if the list changes inside the call
            if (!Live(*e)) continue;
            Guard::Run("event listener", [&] {
                if (e->member) e->member(*e, args...);
                else e->call(args...);
            });
        }
        GATECRASH_ASSERT(raising_ > 0, "event raise count out of step");
        --raising_;
        Compact();
    }
    void operator()(Args... args) { Invoke(args...); }

private:
    using Key = std::array<unsigned char, 16>;
    struct Entry {
        const void* target = nullptr;
        Key key{};
        int token = 0;
        std::shared_ptr<ObjectHandle> life;
        void (*member)(const Entry&, Args...) = nullptr;  // a method listener
        std::function<void(Args...)> call;                // a free listener
        bool removed = false;
    };
    template <class C, class M> static void CallMember(const Entry& e, Args... args) {
        M method;
        std::memcpy(&method, e.key.data(), sizeof(M));
        (static_cast<C*>(const_cast<void*>(e.target))->*method)(args...);
    }
    // A cleared spare when one is free, else a new entry; appended to the listeners either way. A spare a
    // copy of this event shares is left to it.
    Entry& NewEntry() {
        while (!spare_.empty() && spare_.back().use_count() > 1) spare_.pop_back();
        if (spare_.empty()) {
            entries_.push_back(std::make_shared<Entry>());
        } else {
            entries_.push_back(std::move(spare_.back()));
            spare_.pop_back();
        }
        return *entries_.back();
    }
    template <class M> static Key KeyOf(M method) {
        static_assert(sizeof(M) <= sizeof(Key));
        Key k{};
        std::memcpy(k.data(), &method, sizeof(M));
        return k;
    }
    static bool Live(const Entry& e) {
        if (e.removed) return false;
        if (e.life && (!e.life->object || e.life->object->IsDestroying())) return false;
        return true;
    }
    void Compact() {
        if (raising_) return;
        size_t kept = 0;
        for (size_t i = 0; i < entries_.size(); ++i) {
            std::shared_ptr<Entry>& e = entries_[i];
            if (Live(*e)) {
                if (kept != i) entries_[kept] = std::move(e);
                ++kept;
            } else if (e.use_count() == 1) {  // nobody else holds it (a copy of this event might)
                *e = Entry{};
                spare_.push_back(std::move(e));
            }
        }
        entries_.resize(kept);
    }
    std::vector<std::shared_ptr<Entry>> entries_;
    std::vector<std::shared_ptr<Entry>> spare_;
    int raising_ = 0;
    int lastToken_ = 0;
};

}  // namespace engine
