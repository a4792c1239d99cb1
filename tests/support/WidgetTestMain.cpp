// Main of the window tests: one QApplication on the offscreen platform, the
// test prompter answering message boxes (support/WidgetTest.h) and the test
// presenter keeping the reports shown (support/ReportTest.h).
#include "support/ReportTest.h"
#include "support/WidgetTest.h"

#include "core/QtTranslations.h"
#include "core/ui/ProgramStyle.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace lumiro::test {

TestPrompter& prompter()
{
    static TestPrompter instance;
    return instance;
}

TestPresenter& presenter()
{
    static TestPresenter instance;
    return instance;
}

namespace {

// Answers armed and modal windows awaited by one test never reach the next,
// nor the reports it kept.
class PrompterReset : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        prompter().reset();
        presenter().reset();
        dropModalHooks();
    }
};

} // namespace
} // namespace lumiro::test

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The windows under test are styled as the program styles them, in the
    // locale it sets for a Portuguese user.
    lumiro::ui::installProgramStyle();
    lumiro::setLanguageLocale(0);
    ::testing::InitGoogleTest(&argc, argv);
    lumiro::ui::setPrompter(&lumiro::test::prompter());
    lumiro::ui::report::setReportPresenter(&lumiro::test::presenter());
    ::testing::UnitTest::GetInstance()->listeners().Append(new lumiro::test::PrompterReset);
    return RUN_ALL_TESTS();
}
