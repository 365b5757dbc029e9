#pragma once
// Event<Args...>: a multicast event. Listeners are added by identity (object + member function) and removed
// the same way; a listener added twice runs twice. Listeners whose object was deleted are dropped. Each call
// runs inside the callback guard, so one faulty listener does not stop the others. Subscribing or
// unsubscribing while the event is being raised is safe: new listeners run from the next raise.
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
    template <class C, class M> void Subscribe(C* target, M method) {
        Entry e;
        e.target = target;
        e.key = KeyOf(method);
        if constexpr (std::is_base_of_v<Object, C>) e.life = static_cast<const Object*>(target)->Handle();
        e.call = [target, method](Args... args) { (target->*method)(args...); };
        entries_.push_back(std::make_shared<Entry>(std::move(e)));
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
        Entry e;
        e.token = ++lastToken_;
        e.call = std::move(fn);
        int token = e.token;
        entries_.push_back(std::make_shared<Entry>(std::move(e)));
        return token;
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
            Guard::Run("event listener", [&] { e->call(args...); });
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
        std::function<void(Args...)> call;
        bool removed = false;
    };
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
        std::erase_if(entries_, [](const std::shared_ptr<Entry>& e) { return !Live(*e); });
    }
    std::vector<std::shared_ptr<Entry>> entries_;
    int raising_ = 0;
    int lastToken_ = 0;
};

}  // namespace engine
