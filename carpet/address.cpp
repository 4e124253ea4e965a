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
            if (host::args::Size(part.value, width, height) == host::args::Status::Ok) {
                link.width = width;
                link.height = height;
            } else {
                reading.errors.push_back(host::args::NotValid("size", part.value, host::args::SizeRule()));
            }
        } else {
            reading.errors.push_back("unknown setting '" + part.key + "' (the address takes seed and size)");
        }
    }
    if (link.width > 0 && !link.seed) {
        reading.errors.push_back("size needs a seed");
        link.width = link.height = 0;
    }
    return reading;
}

std::string AddressOf(std::uint32_t seed, int width, int height) {
    return "seed=" + std::to_string(seed) + "&size=" + std::to_string(width) + "x" + std::to_string(height);
}

}  // namespace carpet
