#pragma once
// What is visible of a frame, as the primitives that painted it: for pictures
// that scale (vector graphics). The record follows the surface: a clear empties
// it, a primitive drawn exactly over an earlier one (the same point with a pen
// at least as wide, the same line or circle with the same pen) replaces it,
// and one in the background colour only takes away what it covers, so the
// steps' erasing leaves no trace and the x axis redrawn every step counts once.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "host/colour.h"

namespace viewer {

class FrameRecord {
public:
    enum class Kind : std::uint8_t { Point, Line, Circle };

    // Coordinates in user units, as the raster got them. A point or a circle
    // has its centre in (x1, y1); a circle its radius in x2.
    struct Item {
        Kind kind = Kind::Point;
        int pen = 1;
        host::Colour colour = 0;
        float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    };

    explicit FrameRecord(host::Colour background) : background_(background) {}

    void Point(float x, float y, host::Colour c, int pen) { Add({Kind::Point, pen, c, x, y, 0, 0}); }
    void Line(float x1, float y1, float x2, float y2, host::Colour c, int pen) {
        Add({Kind::Line, pen, c, x1, y1, x2, y2});
    }
    void Circle(float x, float y, float r, host::Colour c, int pen) { Add({Kind::Circle, pen, c, x, y, r, 0}); }
    void Clear();

    // The visible primitives in painting order.
    std::vector<Item> Items() const;
    std::size_t Size() const noexcept { return items_.size() - dead_; }

private:
    struct Key {
        Kind kind;
        int pen;
        std::uint32_t a, b, c, d;  // the coordinates' bits, -0 taken as 0
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const noexcept;
    };
    struct Slot {
        Item item;
        bool live;
    };

    static Key KeyOf(const Item& item, int pen);
    void Add(const Item& item);
    void Remove(const Key& key);
    void Compact();

    host::Colour background_;
    std::vector<Slot> items_;
    std::size_t dead_ = 0;
    std::unordered_map<Key, std::size_t, KeyHash> where_;  // the live item drawn last with that key
};

}  // namespace viewer
