/*
 * Keeps the visible primitives in painting order. Add first removes what the new primitive covers,
 * then appends it unless it has the background colour. Removal only marks a slot dead, because
 * where_ holds indices into items_ that erasing would shift; Compact later drops dead slots and
 * rebuilds those indices.
 */
#include "viewer/frame_record.h"

#include <cstring>

namespace viewer {

namespace {
std::uint32_t Bits(float x) noexcept {
    const float normal = x + 0.0f;  // -0 and 0 are the same place
    std::uint32_t bits;
    std::memcpy(&bits, &normal, sizeof bits);
    return bits;
}

// Dead entries are dropped once they outnumber the live ones by this much.
constexpr std::size_t kCompactAfter = 1 << 14;
}  // namespace

std::size_t FrameRecord::KeyHash::operator()(const Key& k) const noexcept {
    std::uint64_t h = 1469598103934665603ull;
    for (std::uint32_t part : {static_cast<std::uint32_t>(k.kind), static_cast<std::uint32_t>(k.pen), k.a, k.b, k.c, k.d}) {
        h ^= part;
        h *= 1099511628211ull;
    }
    return static_cast<std::size_t>(h ^ (h >> 29));
}

// Colour is left out, so a primitive of another colour at the same place finds the earlier one.
FrameRecord::Key FrameRecord::KeyOf(const Item& item, int pen) {
    return {item.kind, pen, Bits(item.x1), Bits(item.y1), Bits(item.x2), Bits(item.y2)};
}

void FrameRecord::Clear() {
    items_.clear();
    where_.clear();
    dead_ = 0;
}

void FrameRecord::Remove(const Key& key) {
    const auto it = where_.find(key);
    if (it == where_.end()) return;
    items_[it->second].live = false;
    ++dead_;
    where_.erase(it);
}

void FrameRecord::Add(const Item& item) {
    // A point with pen 3 removes those of pens 1 to 3 at its centre; one of pen 5 stays.
    if (item.kind == Kind::Point) {
        // A square dot covers every dot of the same centre that is no wider.
        for (int pen = 1; pen <= item.pen; ++pen) Remove(KeyOf(item, pen));
    } else {
        Remove(KeyOf(item, item.pen));
    }
    if (item.colour != background_) {
        // The index must be taken before the push, while size() is still the new slot's position.
        where_[KeyOf(item, item.pen)] = items_.size();
        items_.push_back({item, true});
    }
    // With 20000 dead, 30000 live slots put compaction off and 10000 start it.
    if (dead_ > kCompactAfter && dead_ > items_.size() - dead_) Compact();
}

void FrameRecord::Compact() {
    std::vector<Slot> kept;
    kept.reserve(items_.size() - dead_);
    where_.clear();
    for (const Slot& s : items_) {
        if (!s.live) continue;
        where_[KeyOf(s.item, s.item.pen)] = kept.size();
        kept.push_back(s);
    }
    items_.swap(kept);
    dead_ = 0;
}

std::vector<FrameRecord::Item> FrameRecord::Items() const {
    std::vector<Item> out;
    out.reserve(Size());
    for (const Slot& s : items_)
        if (s.live) out.push_back(s.item);
    return out;
}

}  // namespace viewer
