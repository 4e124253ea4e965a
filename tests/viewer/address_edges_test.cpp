// Every key a page's address takes, alone and at its edges, against the tool
// with the same option: the same values taken, or the same message (the tool
// names "--key", the address "key").
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "carpet/address.h"
#include "tools/weaver-render/render_options.h"
#include "viewer/address.h"
#include "viewer/panel_design.h"
#include "viewer/render.h"

namespace {

std::string Plain(std::string message) {
    if (message.rfind("--", 0) == 0) message.erase(0, 2);
    return message;
}

// The values around a whole-number range: both ends, one beyond each, and
// the forms no number has.
std::vector<std::string> WholeEdges(long long lo, long long hi) {
    std::vector<std::string> v = {std::to_string(lo), std::to_string(hi), std::to_string(lo - 1),
                                  std::to_string(hi + 1), "", "x", "1.0", "1e1", "+1", "01", "-0", " 1", "1 ",
                                  "99999999999999999999"};
    // Appended in place: GCC 12 at -O3 takes `"-" + temporary` (an insert at
    // the front of it) for an overlapping copy and warns (-Wrestrict).
    if (lo < 0) v.push_back(std::string("-").append(std::to_string(-lo)).append("0"));
    return v;
}

// The sizes around the limits of host/arguments.h.
const std::vector<std::string> kSizeEdges = {
    "1x1",  "16384x1", "1x16384", "16385x1", "1x16385", "0x1",  "1x0",   "10000x10000", "10000x10001", "16384x6103",
    "16384x6104", "x1", "1x",  "1X1",     "-1x1",    "01x1", "1x1x1", "",            "x",           "1920 x1080",
};

// The tool's reading of one option, and the address's of the same value.
struct Outcome {
    std::string message;  // empty: taken
    std::vector<long long> values;
};

void ExpectSame(const Outcome& tool, const Outcome& address, const std::string& what) {
    EXPECT_EQ(address.message, tool.message) << what;
    if (tool.message.empty() && address.message.empty()) {
        EXPECT_EQ(address.values, tool.values) << what;
    }
}

// weaver: seed=N and seed=N&size=WxH against --seed N and --seed N --size WxH.
Outcome WeaverTool(std::vector<std::string> args) {
    args.insert(args.end(), {"--out", "a.png"});
    weaver_render::RenderOptions o;
    std::string error;
    if (!weaver_render::ParseArguments(args, o, error)) return {Plain(error), {}};
    return {"", {o.seed.value_or(-1), o.width, o.height}};
}

Outcome WeaverAddress(const std::string& hash, bool sized) {
    const carpet::LinkReading r = carpet::ReadAddress(hash);
    if (!r.errors.empty()) {
        EXPECT_EQ(r.errors.size(), 1u) << hash;
        return {r.errors.front(), {}};
    }
    // The tool's default size where the address leaves the window's.
    if (!sized) return {"", {r.link.seed.value_or(-1), 1920, 1080}};
    return {"", {r.link.seed.value_or(-1), r.link.width, r.link.height}};
}

TEST(AddressEdges, WeaversSeedAndSizeAsTheTool) {
    for (const std::string& seed : WholeEdges(0, 4294967295LL))
        ExpectSame(WeaverTool({"--seed", seed}), WeaverAddress("seed=" + seed, false), "seed '" + seed + "'");
    for (const std::string& size : kSizeEdges)
        ExpectSame(WeaverTool({"--seed", "7", "--size", size}), WeaverAddress("seed=7&size=" + size, true),
                   "size '" + size + "'");
}

// Zembrano: key=V against --key V, for every key the two share.
Outcome ZembranoTool(const std::string& key, const std::string& value, bool bare) {
    std::vector<std::string> args = {"--" + key};
    if (!bare) args.push_back(value);
    args.insert(args.end(), {"--dump", "a.txt"});
    const viewer::ParsedArguments p = viewer::ParseRenderArguments(args);
    if (!p.error.empty()) return {Plain(p.error), {}};
    const viewer::RenderOptions& o = p.options;
    return {"", {o.width, o.height, o.speed, o.slowdown, o.argY, o.modY, o.view2D, o.moving, o.lorentz, o.tracing,
                 o.runs, o.steps, o.lineWidth, static_cast<long long>(o.fontScale * 1e6)}};
}

Outcome ZembranoAddress(const std::string& hash) {
    const viewer::AddressReading r = viewer::ReadAddress(hash);
    if (!r.errors.empty()) {
        EXPECT_EQ(r.errors.size(), 1u) << hash;
        return {r.errors.front(), {}};
    }
    const viewer::RenderOptions& o = r.settings.options;
    return {"", {o.width, o.height, o.speed, o.slowdown, o.argY, o.modY, o.view2D, o.moving, o.lorentz, o.tracing,
                 o.runs, o.steps, o.lineWidth, static_cast<long long>(o.fontScale * 1e6)}};
}

TEST(AddressEdges, ZembranosKeysAsTheTool) {
    struct Key {
        std::string key;
        std::vector<std::string> values;
    };
    std::vector<Key> keys;
    for (const auto& s : viewer::panel::kScrolls) keys.push_back({s.key, WholeEdges(s.minimum, s.maximum)});
    keys.push_back({"runs", WholeEdges(1, viewer::kMaxRuns)});
    keys.push_back({"steps", WholeEdges(1, 2147483647)});
    keys.push_back({"line-width", WholeEdges(viewer::kMinLineWidth, viewer::kMaxLineWidth)});
    keys.push_back({"font-scale", {"1", "3", "1.5", "3.0", "0.99", "3.01", "0", ".5", "1.", "-0.0", "1e0", "", "x"}});
    keys.push_back({"size", kSizeEdges});
    for (const auto& f : viewer::panel::kFrames)
        keys.push_back({f.key, {f.options[0].value, f.options[1].value, "", "x", std::string(f.options[0].value) + " "}});
    for (const Key& k : keys)
        for (const std::string& v : k.values)
            ExpectSame(ZembranoTool(k.key, v, false), ZembranoAddress(k.key + "=" + v), k.key + " '" + v + "'");
    // The switches: the tool's flag is the address's bare key.
    for (const auto& c : viewer::panel::kChecks)
        ExpectSame(ZembranoTool(c.key, "", true), ZembranoAddress(c.key), c.key);
}

}  // namespace
