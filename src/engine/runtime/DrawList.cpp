#include "runtime/DrawList.h"

#include <cstring>

namespace rt {

namespace {

// FNV-1a, 64 bits: fast, and a chance collision only repeats a frame's picture for a frame.
class Hash {
public:
    template <typename T>
    void add(const T& value) {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        for (unsigned char b : bytes) {
            h_ = (h_ ^ b) * 0x100000001b3ULL;
        }
    }
    void add(std::string_view s) {
        for (char c : s) {
            h_ = (h_ ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
        }
    }
    std::uint64_t value() const { return h_; }

private:
    std::uint64_t h_ = 0xcbf29ce484222325ULL;
};

void addRect(Hash& h, const Rect& r) {
    h.add(r.x);
    h.add(r.y);
    h.add(r.w);
    h.add(r.h);
}

} // namespace

std::uint64_t DrawList::fingerprint() const {
    Hash h;
    h.add(items_.size());
    for (const DrawItem& item : items_) {
        // Field by field: padding holds whatever was there. The key's sequence only orders
        // equal keys, which the list's order already says.
        h.add(item.kind);
        h.add(item.sprite);
        h.add(view(item.text));
        h.add(view(item.font));
        h.add(item.align);
        h.add(item.color.r);
        h.add(item.color.g);
        h.add(item.color.b);
        h.add(item.color.a);
        h.add(item.position.x);
        h.add(item.position.y);
        h.add(item.position.z);
        h.add(item.rotation);
        h.add(item.scale.x);
        h.add(item.scale.y);
        h.add(item.flipX);
        h.add(item.key.layer);
        h.add(item.key.order);
        h.add(item.key.z);
        h.add(item.clip);
        addRect(h, item.rect);
        h.add(item.fill);
        h.add(item.fillMethod);
        h.add(item.textPixels);
    }
    h.add(clipCount_);
    for (std::size_t i = 0; i < clipCount_; ++i) {
        addRect(h, clips_[i]);
    }
    return h.value();
}

} // namespace rt
