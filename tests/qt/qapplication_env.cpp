// One QApplication for the whole window-test program, on the offscreen
// platform unless the environment names another. Windows pace their work on a
// clock that moves only when they wait, so no test waits in real time.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "host/qt/platform.h"
#include "manual_clock.h"

namespace {

class QApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
        if (!QApplication::instance()) app_ = new QApplication(argc_, argv_);
        host::qt::Platform::SetDefaultClock(&clock_);
    }
    void TearDown() override {
        host::qt::Platform::SetDefaultClock(nullptr);
        delete app_;
        app_ = nullptr;
    }

private:
    int argc_ = 1;
    char name_[16] = "qt_tests";
    char* argv_[2] = {name_, nullptr};
    QApplication* app_ = nullptr;
    testing_qt::ManualClock clock_;
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new QApplicationEnvironment);

}  // namespace
