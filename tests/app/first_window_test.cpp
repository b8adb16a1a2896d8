/*
 * Checks that startup yields one production configuration for the whole process, and that the
 * first window built for English is the login main window, titled with the product name and
 * version.
 */
#include "dodedir/app/config.h"
#include "dodedir/app/startup.h"
#include "components/login/login_window.h"

#include "qt_printers.h"

#include <gtest/gtest.h>

#include <QMainWindow>

#include <memory>

using namespace dodedir::app;

namespace {

TEST(FirstWindow, IsTheSignInWindowWithNameAndVersion) {
    const BaseConfig& conf = init_conf();
    EXPECT_EQ(conf.profile(), "production");
    EXPECT_EQ(conf.APP_VERSION, "1.5.2");
    EXPECT_EQ(conf.SYSTEM_BUILD, conf.CLIENT_SYSTEM + " Dodedir");
    EXPECT_EQ(&*CONF, &conf) << "one configuration for the whole process";

    // The caller owns the returned window; the unique_ptr deletes it when the test ends.
    std::unique_ptr<QWidget> window(create_first_window("en"));
    auto* main = qobject_cast<QMainWindow*>(window.get());
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->windowTitle(), "Brindle Dodedir v1.5.2");
    EXPECT_EQ(main->objectName(), "Login");
    EXPECT_NE(qobject_cast<LoginWindow*>(main), nullptr);
}

}  // namespace
