// Main of the window tests: one QApplication on the offscreen platform, and
// the test prompter answering message boxes (support/WidgetTest.h).
#include "support/WidgetTest.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace lumiro::test {

TestPrompter& prompter()
{
    static TestPrompter instance;
    return instance;
}

namespace {

// Answers armed and modal windows awaited by one test never reach the next.
class PrompterReset : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        prompter().reset();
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
    ::testing::InitGoogleTest(&argc, argv);
    lumiro::ui::setPrompter(&lumiro::test::prompter());
    ::testing::UnitTest::GetInstance()->listeners().Append(new lumiro::test::PrompterReset);
    return RUN_ALL_TESTS();
}
