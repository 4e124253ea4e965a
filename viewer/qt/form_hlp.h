#pragma once
// FormHlp, the viewer's info window: one read-only text box filling it. The
// user's close box destroys the window; Form2 creates it anew when it is next
// touched.

#include <QPlainTextEdit>
#include <QWidget>
#include <functional>
#include <string>

namespace viewer::qt {

class FormHlp final : public QWidget {
    Q_OBJECT
public:
    // onUnload runs when the user closes the window; it is deleted right after.
    explicit FormHlp(std::function<void()> onUnload);

    QPlainTextEdit& Text1() noexcept { return *text1_; }
    // The engine joins lines with CR LF; the text box breaks lines at LF.
    void SetText(const std::string& text);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QPlainTextEdit* text1_;
    std::function<void()> onUnload_;
};

// The fixed-pitch face of the info text: Courier New where present, else a
// metric-compatible monospace, chosen by family fallback.
QFont InfoFont();

}  // namespace viewer::qt
