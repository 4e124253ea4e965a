#pragma once
// A selector known only at run time reaching a formula written for each value:
// WithCase<N>(i, f) calls f(std::integral_constant<int, i>{}) for i in 0..N-1.

#include <type_traits>
#include <utility>

namespace carpet::formulas {

template <int N, class F>
decltype(auto) WithCase(int i, F&& f) {
    using R = decltype(f(std::integral_constant<int, 0>{}));
    return [&]<int... I>(std::integer_sequence<int, I...>) -> R {
        using Call = R (*)(F&);
        static constexpr Call calls[] = {[](F& g) -> R { return g(std::integral_constant<int, I>{}); }...};
        return calls[i](f);
    }(std::make_integer_sequence<int, N>{});
}

}  // namespace carpet::formulas
