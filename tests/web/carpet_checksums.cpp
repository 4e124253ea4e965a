// Carpets as weaver-render makes them (a fixed seed, the window's load and
// first resize with the info text hidden, one image cycle), for a range of
// seeds at one size: one line per seed with checksums of the picture and of
// the last attempt's grid. Built natively and to WebAssembly;
// same_carpets.js compares the two, since the maths libraries differ.
//   carpet_checksums WIDTH HEIGHT FIRST_SEED COUNT
//   carpet_checksums maths     one line a function: its results' checksum
//                              over a million arguments of the ranges used

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

#include "carpet/carpet.h"
#include "carpet/memory_window.h"
#include "host/maths.h"
#include "host/random.h"

namespace {

std::uint64_t Fnv(std::uint64_t h, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) h = (h ^ ((v >> (8 * i)) & 0xFF)) * 1099511628211ull;
    return h;
}

std::uint64_t Bits(double x) {
    std::uint64_t b = 0;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

int Maths() {
    struct Function {
        const char* name;
        double (*f)(double);
        double from, to;
    };
    const Function functions[] = {
        {"sin", host::maths::sin, -2e4, 2e4},   {"cos", host::maths::cos, -2e4, 2e4},
        {"tan", host::maths::tan, -2e3, 2e3},   {"atan", host::maths::atan, -50, 50},
        {"asin", host::maths::asin, -1, 1},     {"acos", host::maths::acos, -1, 1},
        {"exp", host::maths::exp, -700, 700},   {"log", host::maths::log, 1e-9, 1e9},
    };
    // The engine is standard in every library, the distributions are not.
    std::mt19937_64 random(2026);
    const auto in = [&random](double from, double to) {
        return from + (to - from) * (static_cast<double>(random() >> 11) * 0x1p-53);
    };
    for (const Function& fn : functions) {
        std::uint64_t h = 1469598103934665603ull;
        for (int i = 0; i < 1000000; ++i) {
            const std::uint64_t b = Bits(fn.f(in(fn.from, fn.to)));
            h = Fnv(Fnv(h, static_cast<std::uint32_t>(b)), static_cast<std::uint32_t>(b >> 32));
        }
        std::printf("%s %016llx\n", fn.name, static_cast<unsigned long long>(h));
    }
    std::uint64_t h = 1469598103934665603ull;
    for (int i = 0; i < 1000000; ++i) {
        const double x = in(0, 40);  // in this order in every compiler
        const double y = in(-8, 8);
        const std::uint64_t b = Bits(host::maths::pow(x, y));
        h = Fnv(Fnv(h, static_cast<std::uint32_t>(b)), static_cast<std::uint32_t>(b >> 32));
    }
    std::printf("pow %016llx\n", static_cast<unsigned long long>(h));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "maths") == 0) return Maths();
    if (argc != 5) {
        std::fprintf(stderr, "usage: carpet_checksums WIDTH HEIGHT FIRST_SEED COUNT\n");
        return 2;
    }
    const int width = std::atoi(argv[1]), height = std::atoi(argv[2]);
    const std::uint32_t first = static_cast<std::uint32_t>(std::strtoul(argv[3], nullptr, 10));
    const int count = std::atoi(argv[4]);
    for (int i = 0; i < count; ++i) {
        const std::uint32_t seed = first + static_cast<std::uint32_t>(i);
        carpet::MemoryWindow window(width, height);
        host::Random random;
        carpet::Carpet engine(window, random);
        random.FixSeed(seed);
        engine.Opts().twoCores = false;
        engine.Form_Load();
        engine.Form_Resize();
        window.SetTextVisible(false);
        engine.Cyclus();
        std::uint64_t picture = 1469598103934665603ull, grid = picture;
        const host::Raster& r = window.Surface();
        for (long long p = 0; p < static_cast<long long>(r.Width()) * r.Height(); ++p) picture = Fnv(picture, r.Pixels()[p]);
        for (const std::int16_t cell : engine.State().grid.Cells()) grid = Fnv(grid, static_cast<std::uint16_t>(cell));
        std::printf("%u %016llx %016llx %d\n", seed, static_cast<unsigned long long>(picture),
                    static_cast<unsigned long long>(grid), window.Beeps());
    }
    return 0;
}
