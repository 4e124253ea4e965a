#pragma once
// A random source whose draws a test scripts; once the script is used up it
// goes on with a seeded generator, so a whole cycle can still run.

#include <deque>

#include "host/random.h"

namespace testing_support {

class ScriptedRandom final : public host::RandomSource {
public:
    explicit ScriptedRandom(std::uint32_t seed = 1) : fallback_([] { return 0.0; }) { fallback_.FixSeed(seed); }

    void Script(std::initializer_list<float> draws) { script_.insert(script_.end(), draws); }
    void Clear() { script_.clear(); }

    float NextRandom() override {
        ++draws_;
        if (!script_.empty()) {
            const float r = script_.front();
            script_.pop_front();
            return r;
        }
        return fallback_.NextRandom();
    }
    void ReseedFromClock() override {
        ++reseeds_;
        fallback_.ReseedFromClock();
    }

    int Draws() const { return draws_; }
    int Reseeds() const { return reseeds_; }
    std::size_t Left() const { return script_.size(); }

private:
    std::deque<float> script_;
    host::Random fallback_;
    int draws_ = 0;
    int reseeds_ = 0;
};

}  // namespace testing_support
