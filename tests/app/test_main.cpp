// The app tests run inside one application object on the offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The global configuration is built from the environment: keep the
    // caller's profile and version overrides out of it.
    for (const char* name : {"APP_ENV", "APP_VERSION", "APP_BUILD", "DODEDIR_CONFIG_FILE"}) qunsetenv(name);
    // The application folder (and the remembered sign-in in it) lives under a
    // home of its own for this run, never the user's.
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
