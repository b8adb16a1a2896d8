/*
 * Tests the helpers that derive a machine identifier: parsers for the route table, MAC address
 * text, wmic output and system_profiler output, then resolve_hardware_identifier, which picks a
 * command by platform name and falls back to a MAC supplier. The resolver takes the command
 * runner, the MAC supplier and a log sink as callables, so these tests record each command and
 * answer it without running anything. linux_default_mac is run against a temporary directory laid
 * out as a filesystem root.
 */
#include "dodedir/app/hardware_id.h"

#include "qt_printers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace dodedir::app;

namespace {

// /proc/net/route with the default route on the second interface; a stale
// default route that is down comes first.
const char* ROUTES =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n"
    "docker0\t000011AC\t00000000\t0001\t0\t0\t0\t0000FFFF\t0\t0\t0\n"
    "wlan0\t00000000\t0101A8C0\t0002\t0\t0\t600\t00000000\t0\t0\t0\n"
    "eth0\t00000000\t0100000A\t0003\t0\t0\t100\t00000000\t0\t0\t0\n"
    "eth0\t0000000A\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n";

TEST(HardwareId, DefaultRouteInterface) {
    EXPECT_EQ(default_route_interface(QString::fromLatin1(ROUTES)), QStringLiteral("eth0"));
    const char* no_default =
        "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n"
        "eth0\t0000000A\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n";
    // A table without a default route and an empty text both yield no interface rather than an
    // error.
    EXPECT_EQ(default_route_interface(QString::fromLatin1(no_default)), std::nullopt);
    EXPECT_EQ(default_route_interface(QString()), std::nullopt);
}

TEST(HardwareId, MacNormalisation) {
    struct Case {
        const char* in;
        std::optional<QString> out;
    } cases[] = {
        {"AA:BB:CC:0D:EE:FF\n", QStringLiteral("aa:bb:cc:0d:ee:ff")},
        {"aa-bb-cc-0d-ee-ff", QStringLiteral("aa:bb:cc:0d:ee:ff")},
        {"00:00:00:00:00:00", std::nullopt},
        {"aa:bb:cc:dd:ee", std::nullopt},
        {"aa:bb:cc:dd:ee:fg", std::nullopt},
        {"", std::nullopt},
    };
    // Upper case is lowered, dashes become colons and a trailing newline is dropped; five groups,
    // a non-hex digit or an empty text give no value.
    for (const Case& c : cases) {
        // SCOPED_TRACE tags any failure with the input that caused it.
        SCOPED_TRACE(c.in);
        EXPECT_EQ(normalize_mac(QString::fromLatin1(c.in)), c.out);
    }
}

TEST(HardwareId, WmicUuid) {
    struct Case {
        const char* name;
        const char* output;
        std::optional<QString> uuid;
    } cases[] = {
        {"wmic line ends", "UUID                                  \r\r\n4C4C4544-0042-3510-8052-B3C04F4E4D32  \r\r\n\r\r\n",
         QStringLiteral("4C4C4544-0042-3510-8052-B3C04F4E4D32")},
        {"plain lines", "UUID\n03000200-0400-0500-0006-000700080009\n", QStringLiteral("03000200-0400-0500-0006-000700080009")},
        {"placeholder", "UUID\r\r\nFFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF\r\r\n", std::nullopt},
        {"placeholder in lower case", "UUID\nffffffff-ffff-ffff-ffff-ffffffffffff\n", std::nullopt},
        {"header only", "UUID\r\r\n\r\r\n", std::nullopt},
        {"nothing", "", std::nullopt},
    };
    // wmic pads the value with spaces and ends lines with \r\r\n; the parser skips the UUID
    // heading and trims both. It rejects an all-F UUID in either letter case, and output with no
    // value line.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(parse_wmic_uuid(QString::fromLatin1(c.output)), c.uuid);
    }
}

TEST(HardwareId, MacSerialNumber) {
    const char* report =
        "Hardware:\n\n    Hardware Overview:\n\n      Model Name: MacBook Pro\n"
        "      Chip: Apple M2\n      Serial Number (system): C02XK1ABJG5J\n"
        "      Hardware UUID: 1A2B3C4D-0000-1111-2222-333344445555\n      Note: a:b\n";
    // The value after "Serial Number (system):" is returned trimmed; an empty value or a report
    // without that line gives none.
    EXPECT_EQ(parse_serial_number(QString::fromLatin1(report)), QStringLiteral("C02XK1ABJG5J"));
    EXPECT_EQ(parse_serial_number(QStringLiteral("      Serial Number (system): \n")), std::nullopt);
    EXPECT_EQ(parse_serial_number(QStringLiteral("Hardware:\n  Model Name: Mac mini\n")), std::nullopt);
}

TEST(HardwareId, PlatformBranchesAndFallbacks) {
    const QString mac = QStringLiteral("aa:bb:cc:dd:ee:ff");
    struct Case {
        const char* name;
        const char* system;
        std::optional<QString> command_output;  // none: the command fails
        std::optional<QString> expected;
        const char* expected_program;           // "" when no command may run
    } cases[] = {
        {"Windows UUID", "Windows", QStringLiteral("UUID\r\r\nAB-12\r\r\n"), QStringLiteral("AB-12"), "wmic"},
        {"Windows placeholder UUID", "Windows", QStringLiteral("UUID\r\r\nFFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF\r\r\n"), mac, "wmic"},
        {"Windows command missing", "Windows", std::nullopt, mac, "wmic"},
        {"macOS serial", "MacOS", QStringLiteral("  Serial Number (system): XYZ9\n"), QStringLiteral("XYZ9"), "system_profiler"},
        {"macOS unexpected output", "MacOS", QStringLiteral("nothing here\n"), mac, "system_profiler"},
        {"Linux", "Linux", QStringLiteral("unused"), mac, ""},
        {"other platform", "Haiku", QStringLiteral("unused"), mac, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString ran;
        QStringList lines;
        // The runner records "program args..." and answers every command with the case's output;
        // nullopt stands for a command that could not run.
        const auto run = [&](const QString& program, const QStringList& args) {
            ran = program + QLatin1Char(' ') + args.join(QLatin1Char(' '));
            return c.command_output;
        };
        // The MAC supplier always answers, so a rejected or missing platform value ends at the
        // MAC.
        const auto result = resolve_hardware_identifier(
            QString::fromLatin1(c.system), run, [&] { return std::optional<QString>(mac); },
            [&](const QString& l) { lines << l; });
        EXPECT_EQ(result, c.expected);
        // section(' ', 0, 0) keeps only the program name; when no command runs, ran stays empty
        // and matches the empty expectation.
        EXPECT_EQ(ran.section(' ', 0, 0), QString::fromLatin1(c.expected_program));
        EXPECT_FALSE(lines.isEmpty()) << "each outcome is reported";
    }
}

TEST(HardwareId, WindowsAndMacCommandsAreArgumentLists) {
    QStringList calls;
    const auto run = [&](const QString& program, const QStringList& args) {
        // Joining with | keeps each argument separate, so a single shell string would not match
        // the expected list.
        calls << program + QLatin1Char('|') + args.join(QLatin1Char('|'));
        return std::optional<QString>();
    };
    const auto none = [] { return std::optional<QString>(); };
    const auto quiet = [](const QString&) {};
    // Both commands fail and the MAC supplier has nothing, so neither platform yields an
    // identifier.
    EXPECT_EQ(resolve_hardware_identifier("Windows", run, none, quiet), std::nullopt);
    EXPECT_EQ(resolve_hardware_identifier("MacOS", run, none, quiet), std::nullopt);
    // Calls are recorded in order: the Windows command, then the macOS one.
    EXPECT_EQ(calls, (QStringList{"wmic|csproduct|get|UUID", "system_profiler|SPHardwareDataType"}));
}

TEST(HardwareId, LinuxMacFromRouteAndSysfs) {
    // The temporary directory acts as the filesystem root under which proc/net/route and
    // sys/class/net are read.
    QTemporaryDir root;
    ASSERT_TRUE(QDir(root.path()).mkpath("proc/net"));
    ASSERT_TRUE(QDir(root.path()).mkpath("sys/class/net/eth0"));
    ASSERT_TRUE(QDir(root.path()).mkpath("sys/class/net/wlan0"));
    auto write = [&](const QString& rel, const QByteArray& bytes) {
        QFile f(root.filePath(rel));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    write("sys/class/net/wlan0/address", "11:22:33:44:55:66\n");
    // Nothing is returned without the route table, although wlan0 already has an address.
    EXPECT_EQ(linux_default_mac(root.path()), std::nullopt) << "no route table";
    write("proc/net/route", ROUTES);
    // The route table names eth0, and wlan0's address is not used in its place.
    EXPECT_EQ(linux_default_mac(root.path()), std::nullopt) << "default interface without an address";
    write("sys/class/net/eth0/address", "52:54:00:AB:CD:EF\n");
    // eth0's address comes back in lower case.
    EXPECT_EQ(linux_default_mac(root.path()), QStringLiteral("52:54:00:ab:cd:ef"));
}

}  // namespace
