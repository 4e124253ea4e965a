#pragma once
// The key that keeps what a window shows as a video, in both programs: V,
// without Ctrl or Alt (Shift makes no difference, as for S). Each host
// translates its own key events into this question.

namespace host {

inline bool IsSaveVideoKey(char32_t key, bool ctrl, bool alt) noexcept {
    return (key == U'v' || key == U'V') && !ctrl && !alt;
}

}  // namespace host
