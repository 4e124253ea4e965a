/*
 * Puts up a top-level window around one read-only, fixed-pitch text box, blue on pale yellow. The
 * constructor sets up the box once and places the window from a size in twips; after that SetText
 * replaces the whole text and each resize stretches the box to the new client area. Closing runs
 * the callback given at construction and Qt then deletes the object, so it must be made with new.
 */
#include "viewer/qt/form_hlp.h"

#include <QCloseEvent>
#include <QPalette>

#include "viewer/qt/design.h"

namespace viewer::qt {

namespace {
// Designed client area on the screen, twips.
constexpr int kDesignLeft = 60;
constexpr int kDesignTop = 345;
constexpr int kDesignWidth = 10545;
constexpr int kDesignHeight = 7950;
}  // namespace

QFont InfoFont() {
    QFont font;
    font.setFamilies({QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"), QStringLiteral("Cousine")});
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPointSizeF(9.75);
    return font;
}

FormHlp::FormHlp(std::function<void()> onUnload)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      text1_(new QPlainTextEdit(this)),
      onUnload_(std::move(onUnload)) {
    setObjectName(QStringLiteral("FormHlp"));
    setWindowTitle(QStringLiteral("Zembrano Info"));
    setAttribute(Qt::WA_DeleteOnClose);

    text1_->setObjectName(QStringLiteral("Text1"));
    text1_->setReadOnly(true);
    text1_->setLineWrapMode(QPlainTextEdit::NoWrap);
    text1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text1_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text1_->setFont(InfoFont());
    QPalette palette = text1_->palette();
    // Qt keeps colours per group; with Active alone the box would change colours when the window
    // loses focus.
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, ToQColor(host::ColourRgb(255, 255, 192)));
        palette.setColor(group, QPalette::Text, ToQColor(host::ColourRgb(0, 0, 255)));
    }
    text1_->setPalette(palette);

    PlaceTwips(*this, kDesignLeft, kDesignTop, kDesignWidth, kDesignHeight);
}

void FormHlp::SetText(const std::string& text) {
    QString shown = QString::fromStdString(text);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text1_->setPlainText(shown);
}

// Form_Resize: the text box always fills the window.
void FormHlp::resizeEvent(QResizeEvent* event) {
    text1_->setGeometry(rect());
    QWidget::resizeEvent(event);
}

// Form_Unload: only the user's close box gets here; the window is then gone.
void FormHlp::closeEvent(QCloseEvent* event) {
    event->accept();
    // The object still exists here, as Qt deletes it only after this handler returns. An empty
    // callback is skipped, since calling an empty std::function throws.
    if (onUnload_) onUnload_();
}

}  // namespace viewer::qt
