#pragma once
// sin, cos, tan, atan, asin, acos, exp, log and pow from one implementation in
// every build, desktop, tools, tests and pages alike: the C libraries give
// another last bit on a few arguments in a hundred (glibc's against the
// browser's), and the pictures and numbers must be the same on every machine.
// The sources in host/maths/ are musl's, as the browser's C library compiles
// them; they round every operation as written (no fused multiply-add).

extern "C" {
double host_maths_sin(double);
double host_maths_cos(double);
double host_maths_tan(double);
double host_maths_atan(double);
double host_maths_asin(double);
double host_maths_acos(double);
double host_maths_exp(double);
double host_maths_log(double);
double host_maths_pow(double, double);
}

namespace host::maths {

inline double sin(double x) noexcept { return host_maths_sin(x); }
inline double cos(double x) noexcept { return host_maths_cos(x); }
inline double tan(double x) noexcept { return host_maths_tan(x); }
inline double atan(double x) noexcept { return host_maths_atan(x); }
inline double asin(double x) noexcept { return host_maths_asin(x); }
inline double acos(double x) noexcept { return host_maths_acos(x); }
inline double exp(double x) noexcept { return host_maths_exp(x); }
inline double log(double x) noexcept { return host_maths_log(x); }
// A square is the product, exactly as compilers have always made pow(x, 2)
// of both libraries (the formulas square often; a call costs some 20 times
// more, and a pow of 0.52 ulp need not round a square as the product does).
inline double pow(double x, double y) noexcept { return y == 2.0 ? x * x : host_maths_pow(x, y); }

}  // namespace host::maths
