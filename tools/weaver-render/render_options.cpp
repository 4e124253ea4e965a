/*
 * Turns the command line into a RenderOptions, and turns the options that shape a picture or video
 * back into option text. ParseArguments walks the arguments once, checking each value as it
 * arrives, and tests combinations only after the loop, so options may come in whatever order. The
 * first failure puts one message in error and returns false. OutputSizeAllowed is also called by
 * RunWith, because the size of a replayed carpet is known only after its file is read.
 * FixedOptionsText supplies the forced parameters that CarpetPng stores in the PNG.
 */
#include "tools/weaver-render/render_options.h"

#include <algorithm>
#include <functional>
#include <sstream>

#include "carpet/origin.h"
#include "host/arguments.h"
#include "host/io/same_file.h"
#include "host/numeric.h"
#include "host/video/video_writer.h"

namespace weaver_render {

namespace {

// Folds every status other than Ok into false, so each caller words its own message. The limits
// passed in also protect the callers' narrowing casts: 1000000000, the largest --pumps, still fits
// an int.
bool ParseInt(const std::string& text, long long lo, long long hi, long long& out) {
    return host::args::Whole(text, lo, hi, out) == host::args::Status::Ok;
}

}  // namespace

// The table entry found by name brings the range test, the wording of the range and the member to
// fill, so no parameter is named here. fixed is written only after both checks pass; a refused
// value leaves the earlier one in place.
bool SetParameter(const std::string& name, const std::string& value, carpet::FixedParameters& fixed,
                  std::string& error) {
    if (const carpet::ParameterInfo* p = carpet::FindParameter(name)) {
        double v = 0;
        if (!host::args::Decimal(value, v)) {
            error = "--set " + name + ": '" + value + "' is not a decimal number like 0.25";
            return false;
        }
        if (!p->inRange(v)) {
            error = "--set " + name + "=" + value + ": out of range, must be " + p->range;
            return false;
        }
        // field is a pointer to member, which picks the matching member of fixed. Giving a name
        // twice overwrites it, so the last value counts.
        fixed.*(p->field) = v;
        return true;
    }
    // The known names are read from the same table, so the message follows it when parameters are
    // added.
    std::string names;
    for (const carpet::ParameterInfo& p : carpet::Parameters())
        names += std::string(names.empty() ? "" : ", ") + p.name;
    error = "--set: unknown parameter '" + name + "' (known: " + names + ")";
    return false;
}

// Expects the arguments without the program name. When it returns false, o may already hold values
// from earlier arguments and should not be used. A repeated option replaces its earlier value,
// except --set, which adds to the parameters fixed so far.
bool ParseArguments(const std::vector<std::string>& args, RenderOptions& o, std::string& error) {
    // Advances the loop's own index, so the value is not read again as an option. Whatever comes
    // next is taken, even if it starts with dashes: --out --grid names a file called --grid. When
    // nothing follows, i has not moved yet and args[i] is still the option to name in the message.
    auto value = [&](std::size_t& i, std::string& out) {
        if (i + 1 >= args.size()) {
            error = args[i] + ": a value is missing";
            return false;
        }
        out = args[++i];
        return true;
    };
    // Options that describe the picture; --replay takes all of them from its file.
    const std::vector<std::string> describing = {"--size", "--seed", "--set", "--background", "--sweep",
                                                 "--direction", "--pumps", "--count", "--grid"};
    std::string describingGiven;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string v;
        long long n = 0;
        // Keeps just the first such option, for the message about --replay. Values never get here,
        // since value() has stepped over them.
        if (describingGiven.empty() && std::find(describing.begin(), describing.end(), a) != describing.end())
            describingGiven = a;
        // Parsing goes on after --help and --version, so a bad argument later in the list is still
        // an error.
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--size") {
            if (!value(i, v)) return false;
            if (host::args::Size(v, o.width, o.height) != host::args::Status::Ok) {
                error = host::args::NotValid("--size", v, host::args::SizeRule());
                return false;
            }
        } else if (a == "--seed") {
            if (!value(i, v)) return false;
            if (!ParseInt(v, 0, host::args::kMaxSeed, n)) {
                error = host::args::NotValid("--seed", v, host::args::SeedRule());
                return false;
            }
            o.seed = static_cast<std::uint32_t>(n);
        } else if (a == "--set") {
            if (!value(i, v)) return false;
            // NCol=3,Fa=0.5 gives two items, and a comma at the very end adds none. Two commas in
            // a row give an empty item, which fails for want of an equals sign.
            std::stringstream list(v);
            std::string item;
            while (std::getline(list, item, ',')) {
                const std::size_t eq = item.find('=');
                if (eq == std::string::npos) {
                    error = "--set: '" + item + "' is not NAME=VALUE";
                    return false;
                }
                // Items are applied one by one, so those before a bad item are already in o.fixed
                // when this returns false.
                if (!SetParameter(item.substr(0, eq), item.substr(eq + 1), o.fixed, error)) return false;
            }
        } else if (a == "--grid") {
            if (!value(i, o.gridFile)) return false;
        } else if (a == "--out") {
            if (!value(i, o.out)) return false;
        } else if (a == "--background") {
            if (!value(i, v)) return false;
            unsigned long rgb = 0;
            if (!host::args::Hex(v, 6, rgb)) {
                error = "--background: '" + v + "' is not RRGGBB in hexadecimal";
                return false;
            }
            // Red is the top byte: FF8000 becomes 255, 128, 0.
            o.background = host::ColourRgb(static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                                           static_cast<int>(rgb & 0xFF));
        } else if (a == "--sweep") {
            if (!value(i, v)) return false;
            // The length is tested first, so v[2] exists by the time it is read.
            if (v.size() != 3 || v.compare(0, 2, "tk") != 0 || v[2] < '1' || v[2] > '9') {
                error = "--sweep: '" + v + "' is not one of tk1..tk9";
                return false;
            }
            // tk7 becomes 7. No sweep gives 0, which FixedOptionsText treats as not forced.
            o.sweep = v[2] - '0';
        } else if (a == "--direction") {
            if (!value(i, v)) return false;
            if (v != "out" && v != "in") {
                error = "--direction: '" + v + "' is not out or in";
                return false;
            }
            // Stored as a sign, 1 for out and -1 for in; 0 is left to mean not forced.
            o.direction = v == "out" ? 1 : -1;
        } else if (a == "--pumps") {
            if (!value(i, v)) return false;
            // The lower limit is 1 because RenderOn takes 0 as no early stop.
            if (!ParseInt(v, 1, 1000000000, n)) {
                error = "--pumps: '" + v + "' is not a whole number of at least 1";
                return false;
            }
            o.pumps = static_cast<int>(n);
        } else if (a == "--count") {
            if (!value(i, v)) return false;
            // 0 is refused because it has a meaning of its own: RunWith then makes a single
            // picture instead of a series.
            if (!ParseInt(v, 1, 100000, n)) {
                error = "--count: '" + v + "' is not a whole number 1..100000";
                return false;
            }
            o.count = static_cast<int>(n);
        } else if (a == "--replay") {
            if (!value(i, o.replay)) return false;
            // An empty replay name means no replay everywhere else, so letting it through would
            // weave a new carpet instead of reporting the mistake.
            if (o.replay.empty()) {
                error = "--replay: the file name is empty";
                return false;
            }
        } else if (a == "--scale") {
            if (!value(i, v)) return false;
            if (!ParseInt(v, 1, 16, n)) {
                error = "--scale: '" + v + "' is not a whole number 1..16";
                return false;
            }
            o.scale = static_cast<int>(n);
        } else if (a == "--video") {
            if (!value(i, o.video)) return false;
            // The check of the frame rate below dereferences ContainerFor's result, and relies on
            // the name having passed here.
            if (!host::video::IsVideoPath(o.video)) {
                error = "--video: '" + o.video + "' ends in none of .mp4, .webm, .gif";
                return false;
            }
        } else if (a == "--fps") {
            if (!value(i, v)) return false;
            // Only the general limit is tested here. The format may have its own rule, and --video
            // may still come later in the list.
            if (!ParseInt(v, 1, host::video::kMaxFps, n)) {
                error = "--fps: '" + v + "' is not a whole number 1.." + std::to_string(host::video::kMaxFps);
                return false;
            }
            o.fps = static_cast<int>(n);
        } else if (a == "--hold") {
            if (!value(i, v)) return false;
            // 0 is a real value, a carpet not held at all, so a negative hold stands for not
            // given. That is why later tests ask for hold >= 0 and not for non-zero.
            if (!host::args::Decimal(v, o.hold) || o.hold < 0 || o.hold > kMaxHoldSeconds) {
                error = "--hold: '" + v + "' is not a number of seconds 0.." + std::to_string(kMaxHoldSeconds);
                return false;
            }
        } else if (a == "--quality") {
            if (!value(i, v)) return false;
            if (v != "normal" && v != "lossless") {
                error = "--quality: '" + v + "' is not normal or lossless";
                return false;
            }
            o.lossless = v == "lossless";
        } else {
            error = "unknown option '" + a + "'";
            return false;
        }
    }
    // Help and version need no output file, so they leave before the checks on combinations, which
    // would otherwise report that there is nothing to do.
    if (o.help || o.version) return true;
    if (!o.replay.empty() && !describingGiven.empty()) {
        error = "--replay: " + describingGiven + " cannot be given with it; the file's chunks say how the carpet was made";
        return false;
    }
    // --grid cannot serve as the output here, since it is among the describing options refused
    // just above.
    if (!o.replay.empty() && o.out.empty() && o.video.empty()) {
        error = "--replay: give --out FILE.png (or --out - for standard output) or --video FILE";
        return false;
    }
    if (o.gridFile.empty() && o.out.empty() && o.video.empty()) {
        error = "nothing to do: give --grid FILE, --out FILE.png or --video FILE";
        return false;
    }
    if (!o.video.empty()) {
        if (!o.out.empty() || !o.gridFile.empty()) {
            error = "--video: " + std::string(o.out.empty() ? "--grid" : "--out") + " cannot be given with it";
            return false;
        }
        if (o.pumps > 0) {
            error = "--video: --pumps cannot be given with it; a video shows whole sweeps";
            return false;
        }
        // An fps of 0 means not given and is not checked. CheckFps answers with an empty text when
        // the format can keep the rate.
        if (o.fps > 0) {
            error = host::video::CheckFps(*host::video::ContainerFor(o.video), o.fps);
            if (!error.empty()) return false;
        }
    } else if (o.fps > 0 || o.hold >= 0 || o.lossless) {
        // Names one option even if several were given, in the order fps, hold, quality.
        error = std::string(o.fps > 0 ? "--fps" : o.hold >= 0 ? "--hold" : "--quality") + ": only with --video";
        return false;
    }
    // RunWith joins the directory and the file name as plain text, so the slash must be there:
    // prints/ and seed 7 give prints/carpet-7.png. A count with only --grid is refused here too.
    if (o.count > 0 && o.video.empty() && (o.out.empty() || o.out.back() != '/')) {
        error = "--count: --out must name a directory ending in /";
        return false;
    }
    if (o.count == 0 && !o.out.empty() && o.out.back() == '/') {
        error = "--out: a directory needs --count N";
        return false;
    }
    // With --replay the width and height are not the carpet's yet; RunWith makes this check once
    // it has read them from the file.
    if (o.replay.empty() && !OutputSizeAllowed(o, error)) return false;
    // A blank attempt never passes the repeat test, so every attempt of the
    // cycle would be blank and no picture could ever come of it.
    if (o.fixed.ImageKind == 2.0 && !o.out.empty()) {
        error = "--set ImageKind=2: a blank attempt never becomes a picture; it can only be seen with --grid";
        return false;
    }
    if (o.gridFile == "-" && o.out == "-") {
        error = "--grid and --out both name standard output";
        return false;
    }
    // Only for a single picture. A series has many output names, which RunWith compares with the
    // grid file through GridIsInSeries, and standard output is no file to compare.
    if (!o.gridFile.empty() && o.count == 0 && o.out != "-" && o.gridFile != "-" && !o.out.empty() &&
        host::io::SameFile(o.gridFile, o.out)) {
        error = "--grid and --out name the same file " + o.out;
        return false;
    }
    return true;
}

// scale is a long long so that the products are computed in 64 bits before the limit is tested.
// 1920x1080 at scale 16 is tested as 30720x17280. A scale of 0, not given, counts as 1.
bool OutputSizeAllowed(const RenderOptions& o, std::string& error) {
    const long long scale = std::max(o.scale, 1);
    const long long w = o.width * scale, h = o.height * scale;
    if (host::args::SizeAllowed(w, h)) return true;
    error = "--scale " + std::to_string(scale) + ": the picture would be " + std::to_string(w) + "x" +
            std::to_string(h) + " pixels, more than the limit (" + host::args::SizeRule() + ")";
    return false;
}

// Writes fps and hold as they stand, with no defaults filled in: an fps of 0 comes out as --fps 0.
// Only the count is adjusted, since 0 there means one carpet.
std::string VideoOptionsText(const RenderOptions& o) {
    return "--fps " + std::to_string(o.fps) + " --hold " + host::ShortestFixedText(o.hold) + " --count " +
           std::to_string(std::max(o.count, 1)) + " --quality " + (o.lossless ? "lossless" : "normal");
}

// Only what was forced is written, in the syntax ParseArguments reads, so the text is empty when
// everything was left to the random sequence.
std::string FixedOptionsText(const RenderOptions& o) {
    std::string text;
    const std::string set = carpet::ParametersText(o.fixed);
    if (!set.empty()) text += "--set " + set;
    // The space is added only if something stands before it. Sweep 3 with direction -1 and no
    // parameters gives --sweep tk3 --direction in.
    if (o.sweep) text += std::string(text.empty() ? "" : " ") + "--sweep tk" + std::to_string(o.sweep);
    if (o.direction) text += std::string(text.empty() ? "" : " ") + "--direction " + (o.direction > 0 ? "out" : "in");
    return text;
}

// The side and pixel limits come from the constants in host::args. The rest is typed by hand, such
// as the parameter names and the range of --scale, and has to be changed along with ParseArguments
// and the parameter table.
std::string Usage() {
    return "Usage: weaver-render [OPTION]... --out FILE.png\n"
           "  or:  weaver-render [OPTION]... [--count N] --video FILE.mp4|.webm|.gif\n"
           "  or:  weaver-render [OPTION]... --count N --out DIR/\n"
           "  or:  weaver-render [OPTION]... --grid FILE\n"
           "  or:  weaver-render --replay SAVED.png|.mp4|... --out FILE.png|--video FILE [--scale N]\n"
           "Weaves weaver's carpets without a display: whole image cycles as PNG files,\n"
           "or one pattern attempt as text.\n"
           "\n"
           "Options:\n"
           "  --size WxH        client area in pixels (default 1920x1080); each side 1.." +
           std::to_string(host::args::kMaxSide) + " and\n"
           "                    at most " + std::to_string(host::args::kMaxPixels) + " pixels in all, also after --scale\n"
           "  --seed N          seed of the random sequence (default: from the clock)\n"
           "  --set ...         fix image parameters after each roll: Family, FormulaRoll, RhoRoll,\n"
           "                    ModulRoll, NCol, Fa, Fb, Angle, RingStep, FlipX, Mirror, SweepRoll,\n"
           "                    ImageKind, SweepStep (1 or -1); values in plain decimals (2, 0.25).\n"
           "                    ImageKind=2 (blank attempts) never makes a picture: --grid only\n"
           "  --grid FILE       one pattern attempt, written as text: 'HalfW HalfH faults cellmax',\n"
           "                    then rows Y = 0..HalfH of Grid(0, Y) .. Grid(HalfW, Y); --grid - writes\n"
           "                    it to standard output\n"
           "  --out FILE.png    one whole image cycle, written as PNG; --out - writes it to standard\n"
           "                    output. Its text chunks record the seed, size and parameters.\n"
           "  --count N         N images with consecutive seeds into the directory --out DIR/;\n"
           "                    progress (12/100) on standard error\n"
           "  --background      colour of the cleared surface (default 000000)\n"
           "  --sweep tkN       force the sweep (tk1..tk9)\n"
           "  --direction       force the direction of any sweep: out or in\n"
           "  --pumps K         stop the sweep at its K-th pump point, as an early stop would\n"
           "  --scale N         every pixel an N x N block (1..16), for prints\n"
           "  --replay FILE     make the carpet saved in FILE (by weaver or weaver-render) again,\n"
           "                    from its text chunks; with --scale, larger\n"
           "  --video FILE      image cycles as the window shows them, at its ideal pace: the\n"
           "                    reveal from the cleared surface, then the carpet held. The name\n"
           "                    says the format: .mp4 (H.264), .webm (VP9) or .gif (exact colours).\n"
           "                    With --count N, N carpets one after the other. Seed, size and\n"
           "                    options are stored in the file; a bar shows progress on a terminal\n"
           "  --fps N           frames a second of --video (default 60; GIF 25, a divisor of 100)\n"
           "  --hold SECONDS    how long each finished carpet stays (default: the pause between\n"
           "                    images, 1 s)\n"
           "  --quality Q       normal (plays everywhere) or lossless (every pixel exact; H.264\n"
           "                    4:4:4 or VP9 profile 1, which fewer players know)\n"
           "  --help            this text\n"
           "  --version         the program's version\n"
           "\n"
           "Numbers are plain decimals: no sign unless a value may be negative, no leading\n"
           "zeros, spaces, exponents or hexadecimal (except RRGGBB).\n"
           "Messages go to standard error. SOURCE_DATE_EPOCH (seconds since 1970) fixes the\n"
           "Creation Time chunk, so that two runs give the same bytes.\n"
           "\n"
           "Exit status:\n"
           "  0  done\n"
           "  1  failed: a file not written, no picture found, not enough memory\n"
           "  2  bad arguments (also --grid and --out naming one file, ImageKind=2 with --out or\n"
           "     --count), or a --replay file that is not a saved carpet this version can make\n";
}

}  // namespace weaver_render
