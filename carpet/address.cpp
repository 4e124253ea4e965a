/*
 * Turns the text of a page address into settings and back. A reading gathers the valid parts and
 * one message for each bad one, so a mistake never discards the rest. The memory check then works
 * on that same reading, adding its own message when it drops the size. Width and height are set
 * and cleared together, so a width of 0 alone means no size.
 */
#include "carpet/address.h"

#include "host/address.h"
#include "host/arguments.h"

namespace carpet {

LinkReading ReadAddress(std::string_view hash) {
    LinkReading reading;
    PageLink& link = reading.link;
    for (const host::AddressPart& part : host::AddressParts(hash)) {
        if (part.key == "seed") {
            long long seed = 0;
            if (host::args::Whole(part.value, 0LL, host::args::kMaxSeed, seed) == host::args::Status::Ok)
                link.seed = static_cast<std::uint32_t>(seed);
            else
                reading.errors.push_back(host::args::NotValid("seed", part.value, host::args::SeedRule()));
        } else if (part.key == "size") {
            int width = 0, height = 0;
            // Parsed into locals, so a bad size leaves an earlier valid one in place; of two valid
            // ones the last wins.
            if (host::args::Size(part.value, width, height) == host::args::Status::Ok) {
                link.width = width;
                link.height = height;
            } else {
                reading.errors.push_back(host::args::NotValid("size", part.value, host::args::SizeRule()));
            }
        } else if (part.key == "sweep") {
            if (part.bare || part.value == "on" || part.value == "1") link.sweep = true;
            else if (part.value == "off" || part.value == "0") link.sweep = false;
            else reading.errors.push_back("sweep: '" + part.value + "' is neither on nor off");
        } else {
            reading.errors.push_back("unknown setting '" + part.key + "' (the address takes seed, size and sweep)");
        }
    }
    // Checked after the loop, so size may come before seed. A size beside an invalid seed gives
    // two messages.
    if (link.width > 0 && !link.seed) {
        reading.errors.push_back("size needs a seed");
        link.width = link.height = 0;
    }
    return reading;
}

// Tests whether the address named a choice, not its value: sweep=off gives false even without
// reduced motion.
bool ShowsSweeps(const PageLink& link, bool reducedMotion) { return link.sweep ? *link.sweep : !reducedMotion; }

// For 1920x1080 this gives 25,920,000 bytes, which the message below rounds to 26 MB.
double PageBytes(int width, int height) {
    // 4 bytes a pixel each for the raster, the canvas's copy and the canvas;
    // 2 bytes a cell of the quarter grid.
    return static_cast<double>(width) * static_cast<double>(height) * 12.5;
}

void FitToMemory(LinkReading& reading, double memoryBytes) {
    PageLink& link = reading.link;
    if (link.width == 0 || memoryBytes <= 0 || PageBytes(link.width, link.height) <= memoryBytes) return;
    const auto megabytes = [](double bytes) { return std::to_string(static_cast<long long>(bytes / 1e6 + 0.5)); };
    reading.errors.push_back("size " + std::to_string(link.width) + "x" + std::to_string(link.height) + " needs about " +
                             megabytes(PageBytes(link.width, link.height)) + " MB, more than this page can take (" +
                             megabytes(memoryBytes) + " MB): showing the seed's carpets at the window's size instead");
    link.width = link.height = 0;
}

std::string AddressOf(std::uint32_t seed, int width, int height) {
    return "seed=" + std::to_string(seed) + "&size=" + std::to_string(width) + "x" + std::to_string(height);
}

}  // namespace carpet
