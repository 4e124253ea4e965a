/*
 * Builds a German locale with localedef on the first call and gives later callers the same result,
 * with either the path or the reason filled in.
 */
#include "tests/support/comma_locale.h"

#include <QProcess>
#include <filesystem>
#include <memory>

#include "tests/support/scratch_dir.h"

namespace test_support {

const CommaLocale& GermanLocale() {
    // Static, so the directory outlives the lambda that fills it; a local ScratchDir would delete
    // the locale on return.
    static std::unique_ptr<ScratchDir> dir;
    static const CommaLocale locale = [] {
        CommaLocale l;
        l.name = "de_DE.UTF-8";
        dir = std::make_unique<ScratchDir>();
        QProcess localedef;
        localedef.start("localedef", {"-i", "de_DE", "-f", "UTF-8", QString::fromStdString(*dir / l.name)});
        const bool ran = localedef.waitForFinished(60000) && localedef.exitStatus() == QProcess::NormalExit;
        if (ran && std::filesystem::exists(*dir / (l.name + "/LC_NUMERIC")))
            l.path = dir->Path().string();
        else
            l.why = "localedef could not build de_DE.UTF-8 (is the locales package installed?): " +
                    localedef.readAllStandardError().toStdString();
        return l;
    }();
    return locale;
}

}  // namespace test_support
