/*
 * One table ties each parameter's name to its field in FixedParameters and to the range it may
 * take; the lookup by name and the text form both walk it. A new parameter therefore needs a row
 * in the table, the array size raised and a line in RolledParameters. OriginChunks joins the
 * pieces: it turns an Origin into key and value pairs in a fixed order, using the small text
 * functions above it. Apart from constants nothing is kept between calls.
 */
#include "carpet/origin.h"

#include <cmath>
#include <cstdio>

#include "host/maths.h"

namespace carpet {

namespace {

// NaN fails, as it equals nothing. An infinity passes, so the rows that use this also bound the
// value on both sides.
bool IsWhole(double v) { return v == std::floor(v); }

// The same expression as in Parms, so the bounds of Angle rest on the same Pi as the rolled angle.
const double kPi = 4 * host::maths::atan(1.0);
// The angle range is given in radians computed from Pi; allow for the last digit.
const double kAngleSlack = 1e-12;

// The row order is also the order of the names in ParametersText. The ranges follow what Parms can
// roll: Fa, for one, is 0.05 plus a product of two draws, hence 0.05 up to but not including 1.05.
const std::array<ParameterInfo, 14> kParameters = {{
    {"Family", &FixedParameters::Family, [](double v) { return IsWhole(v) && v >= 1 && v <= 4; },
     "a whole number 1..4"},
    {"FormulaRoll", &FixedParameters::FormulaRoll, [](double v) { return v >= 0 && v < 120; }, "0 <= value < 120"},
    {"RhoRoll", &FixedParameters::RhoRoll, [](double v) { return v >= 0 && v < 99; }, "0 <= value < 99"},
    {"ModulRoll", &FixedParameters::ModulRoll, [](double v) { return v >= 0 && v < 99; }, "0 <= value < 99"},
    {"NCol", &FixedParameters::NCol, [](double v) { return IsWhole(v) && v >= 2 && v <= 15; },
     "a whole number 2..15"},
    {"Fa", &FixedParameters::Fa, [](double v) { return v >= 0.05 && v < 1.05; }, "0.05 <= value < 1.05"},
    {"Fb", &FixedParameters::Fb, [](double v) { return v >= 0.05 && v < 1.05; }, "0.05 <= value < 1.05"},
    {"Angle", &FixedParameters::Angle,
     [](double v) { return v >= kPi / 36 - kAngleSlack && v <= kPi / 36 + kPi / 9 + kAngleSlack; },
     "pi/36 <= value <= pi/36 + pi/9 (radians)"},
    {"RingStep", &FixedParameters::RingStep, [](double v) { return v >= 5 && v < 95; }, "5 <= value < 95"},
    {"FlipX", &FixedParameters::FlipX, [](double v) { return v == 0 || v == 1; }, "0 or 1"},
    {"Mirror", &FixedParameters::Mirror, [](double v) { return v == 0 || v == 1; }, "0 or 1"},
    {"SweepRoll", &FixedParameters::SweepRoll, [](double v) { return IsWhole(v) && v >= 1 && v <= 71; },
     "a whole number 1..71"},
    {"ImageKind", &FixedParameters::ImageKind, [](double v) { return v == 1 || v == 2; }, "1 or 2"},
    {"SweepStep", &FixedParameters::SweepStep, [](double v) { return v == 1 || v == -1; }, "1 or -1"},
}};

}  // namespace

const std::array<ParameterInfo, 14>& Parameters() { return kParameters; }

// The name must match exactly, case included. The pointer leads into the constant table, so the
// caller must not free it; an unknown name gives null.
const ParameterInfo* FindParameter(const std::string& name) {
    for (const ParameterInfo& p : kParameters)
        if (name == p.name) return &p;
    return nullptr;
}

// Values the state holds in single precision widen to double here without changing.
FixedParameters RolledParameters(const CarpetState& s) {
    FixedParameters p;
    p.Family = s.Family;
    p.FormulaRoll = s.FormulaRoll;
    p.RhoRoll = s.RhoRoll;
    p.ModulRoll = s.ModulRoll;
    p.NCol = s.NCol;
    p.Fa = s.Fa;
    p.Fb = s.Fb;
    p.Angle = s.Angle;
    p.RingStep = s.RingStep;
    p.FlipX = s.FlipX;
    p.Mirror = s.Mirror;
    p.SweepRoll = s.SweepRoll;
    p.ImageKind = s.ImageKind;
    p.SweepStep = s.SweepStep;
    return p;
}

std::string ParametersText(const FixedParameters& p) {
    std::string text;
    for (const ParameterInfo& info : kParameters) {
        // The table's member pointer picks the field. One that is unset leaves neither a name nor
        // a comma: with only Family 2 and NCol 7 set, the text is "Family=2,NCol=7".
        const std::optional<double>& value = p.*info.field;
        if (!value) continue;
        // Single-precision values are held widened, so the shortest text of
        // the double reads back to the same single value too. Plain decimals
        // (never 5e-06), since that is all --set reads.
        if (!text.empty()) text += ',';
        text += info.name;
        text += '=';
        text += host::ShortestFixedText(*value);
    }
    return text;
}

// Any direction that is not positive reads as "in", 0 included.
std::string SweepText(int sweep, int direction) {
    return "tk" + std::to_string(sweep) + (direction > 0 ? " out" : " in");
}

std::string BackgroundText(host::Colour c) {
    // Six digits and the terminating zero take 7 bytes; the masks hold each component to two
    // digits. Red sits in the lowest byte, so 0x0000FF becomes "FF0000".
    char text[8];
    std::snprintf(text, sizeof text, "%02X%02X%02X", static_cast<unsigned>(c & 0xFF),
                  static_cast<unsigned>((c >> 8) & 0xFF), static_cast<unsigned>((c >> 16) & 0xFF));
    return text;
}

TextChunks OriginChunks(const Origin& origin, host::Colour background, const std::string& options) {
    if (!origin.known || !origin.seed || origin.sweep == 0) return {};
    TextChunks chunks = {
        {chunk::kFormat, chunk::kFormatVersion},
        {chunk::kSeed, std::to_string(*origin.seed)},
        {chunk::kSize, std::to_string(origin.width) + "x" + std::to_string(origin.height)},
        {chunk::kBackground, BackgroundText(background)},
    };
    if (!options.empty()) chunks.emplace_back(chunk::kOptions, options);
    // Written only for a sweep that had not ended, so a picture without this chunk shows a
    // finished one.
    if (!origin.complete) chunks.emplace_back(chunk::kPumps, std::to_string(origin.sweepPumps));
    chunks.emplace_back(chunk::kSweep, SweepText(origin.sweep, origin.direction));
    chunks.emplace_back(chunk::kParameters, ParametersText(origin.parameters));
    return chunks;
}

}  // namespace carpet
