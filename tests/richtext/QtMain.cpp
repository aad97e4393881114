// GoogleTest with the QApplication the text documents and the box need. It is made when the
// tests run, not when CTest lists them, so listing needs no display.
#include <QApplication>
#include <gtest/gtest.h>
#include <memory>

namespace {

class Application : public ::testing::Environment {
public:
    Application(int& argc, char** argv) : argc_(argc), argv_(argv) {}
    void SetUp() override { app_ = std::make_unique<QApplication>(argc_, argv_); }
    void TearDown() override { app_.reset(); }

private:
    int& argc_;
    char** argv_;
    std::unique_ptr<QApplication> app_;
};

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new Application(argc, argv));
    return RUN_ALL_TESTS();
}
