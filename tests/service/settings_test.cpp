/*
 * Checks parse_settings and load_settings: defaults from an empty object, every key read including
 * the per-system fallback of latest_version, errors that name the offending key, and an optional
 * settings.json whose parse errors name the file.
 */
#include "dodedir/service/settings.h"

#include <gtest/gtest.h>

#include <fstream>

#include "dodedir/service/versions.h"
#include "service_fixture.h"

namespace dodedir::service {
namespace {

TEST(Settings, DefaultsAcceptEveryClientAndAnnounceNothing) {
    const auto settings = parse_settings("{}");
    // An empty minimum means no client is too old.
    EXPECT_EQ(settings.min_client_version, "");
    // Even the default latest version is a valid dotted version.
    EXPECT_TRUE(parse_version(settings.latest_version.number)) << settings.latest_version.number;
    EXPECT_FALSE(settings.latest_version.mandatory);
    EXPECT_TRUE(settings.announcements.empty());
}

TEST(Settings, ReadsEveryKeyAndFallsBackPerSystem) {
    const auto settings = parse_settings(R"({
        "min_client_version": "1.4",
        "latest_version": {"number": "1.6.0", "mandatory": true, "download_url": "https://x/a.deb"},
        "latest_version_by_system": {"Windows Dodedir": {"number": "1.7.0"}},
        "announcements": {"en": {"html": "<p>Hi</p>", "validation_date": "2030-01-02",
                                 "intended_system_builds": ["Linux Dodedir"]}}})");
    EXPECT_EQ(settings.min_client_version, "1.4");
    // Linux has no entry of its own, so it gets the general latest_version.
    EXPECT_EQ(settings.latest_for("Linux Dodedir").number, "1.6.0");
    EXPECT_TRUE(settings.latest_for("Linux Dodedir").mandatory);
    // A system's own entry starts from the general one.
    EXPECT_EQ(settings.latest_for("Windows Dodedir").number, "1.7.0");
    // mandatory and download_url are not in the Windows entry, so they come from the general one.
    EXPECT_TRUE(settings.latest_for("Windows Dodedir").mandatory);
    EXPECT_EQ(settings.latest_for("Windows Dodedir").download_url, "https://x/a.deb");
    ASSERT_EQ(settings.announcements.count("en"), 1u);
    EXPECT_EQ(settings.announcements.at("en").intended_system_builds, std::vector<std::string>{"Linux Dodedir"});
}

TEST(Settings, RejectsWrongValuesNamingTheKey) {
    struct Case {
        const char* text;
        const char* names;
    };
    // Each error message must contain the given text, so the user can find the bad key.
    const Case cases[] = {
        {R"({"min_client_version": 2})", "min_client_version"},
        {R"({"min_client_version": "two"})", "min_client_version"},
        {R"({"latest_version": {"number": "1.x"}})", "latest_version.number"},
        {R"({"latest_version": {"mandatory": "yes"}})", "mandatory"},
        {R"({"announcements": {"en": {"intended_system_builds": [1]}}})", "announcements.en"},
        {R"([])", "object"},
    };
    for (const auto& c : cases) {
        try {
            parse_settings(c.text);
            // ADD_FAILURE records the failure and lets the loop go on to the remaining cases.
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.names), std::string::npos) << e.what();
        }
    }
}

TEST(Settings, FileIsOptionalButABrokenOneNamesItself) {
    testing::TempDir dir;
    // A missing settings.json gives the defaults.
    EXPECT_EQ(load_settings(dir.path()).min_client_version, "");
    // The temporary ofstream is closed at the end of the statement, so the file is complete before
    // load_settings reads it.
    std::ofstream(dir.path() / "settings.json") << "{ not json";
    try {
        load_settings(dir.path());
        ADD_FAILURE() << "a broken file was accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("settings.json"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace dodedir::service
