/*
 * Derives a hardware identifier for this machine: the machine UUID from wmic on Windows, the
 * system serial number from system_profiler on macOS, and otherwise the MAC address of the default
 * network interface. That MAC address is also the fallback whenever a command fails or yields
 * nothing usable. resolve_hardware_identifier receives the command runner, MAC lookup and message
 * sink as parameters, so the choice and the parsers work on any given text.
 * get_hardware_identifier binds them to QProcess, the interface lookup and diag. On Linux the
 * default interface comes from proc/net/route and its address from sys/class/net.
 */
#include "dodedir/app/hardware_id.h"

#include "dodedir/app/config.h"
#include "dodedir/app/diagnostics.h"

#include <QDir>
#include <QFile>
#include <QNetworkInterface>
#include <QProcess>
#include <QRegularExpression>

namespace dodedir::app {

namespace {

constexpr int COMMAND_TIMEOUT_MS = 15000;

// CRLF and lone CR both become LF before splitting, so "a\r\r\nb" becomes "a", "", "b"; empty
// lines are kept.
QStringList output_lines(const QString& output) {
    QString text = output;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text.split(QLatin1Char('\n'));
}

// Standard output is returned only when the program starts and finishes, each within 15 seconds,
// and exits normally with code 0. Any other outcome gives nullopt, and a process that does not
// finish is killed and given one more second.
std::optional<QString> run_command(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForStarted(COMMAND_TIMEOUT_MS)) return std::nullopt;
    if (!p.waitForFinished(COMMAND_TIMEOUT_MS)) {
        p.kill();
        p.waitForFinished(1000);
        return std::nullopt;
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return std::nullopt;
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

// On Linux the route table decides. Elsewhere the first up, running, non-loopback interface with a
// valid address wins, in the order allInterfaces lists them.
std::optional<QString> default_interface_mac() {
#if defined(Q_OS_LINUX)
    return linux_default_mac();
#else
    // Without a route table at hand, the first running interface that is not
    // a loopback and has a hardware address stands for the default one.
    for (const QNetworkInterface& nif : QNetworkInterface::allInterfaces()) {
        const auto flags = nif.flags();
        if (!(flags & QNetworkInterface::IsUp) || !(flags & QNetworkInterface::IsRunning) ||
            (flags & QNetworkInterface::IsLoopBack))
            continue;
        if (auto mac = normalize_mac(nif.hardwareAddress())) return mac;
    }
    return std::nullopt;
#endif
}

}  // namespace

// Takes the first data row whose Destination and Mask are both 00000000 and whose hex Flags has
// bit 0x1 set. For example "eth0 00000000 0102A8C0 0003 0 0 100 00000000" yields "eth0", since 0x3
// & 0x1 is set. Rows with fewer than eight fields are skipped.
std::optional<QString> default_route_interface(const QString& route_table) {
    const QStringList lines = output_lines(route_table);
    static const QRegularExpression ws(QStringLiteral("\\s+"));
    for (qsizetype i = 1; i < lines.size(); ++i) {  // line 0 holds the column names
        const QStringList f = lines[i].split(ws, Qt::SkipEmptyParts);
        // Iface Destination Gateway Flags RefCnt Use Metric Mask ...
        if (f.size() < 8) continue;
        bool ok = false;
        const uint flags = f[3].toUInt(&ok, 16);
        const bool up = ok && (flags & 0x1u);
        if (f[1] == QLatin1String("00000000") && f[7] == QLatin1String("00000000") && up) return f[0];
    }
    return std::nullopt;
}

// Accepts six hex pairs separated by colons or hyphens, ignoring case and surrounding whitespace.
// For example " AA-BB-CC-00-11-22\n" becomes "aa:bb:cc:00:11:22". Mixed separators also pass the
// pattern.
std::optional<QString> normalize_mac(const QString& text) {
    static const QRegularExpression mac(QStringLiteral("^([0-9a-f]{2})([:-][0-9a-f]{2}){5}$"));
    const QString t = text.trimmed().toLower();
    if (!mac.match(t).hasMatch()) return std::nullopt;
    QString out = t;
    out.replace(QLatin1Char('-'), QLatin1Char(':'));
    if (out == QLatin1String("00:00:00:00:00:00")) return std::nullopt;
    return out;
}

// Compared without regard to case, so the all-F UUID in either case counts as no UUID.
bool is_placeholder_uuid(const QString& uuid) {
    return uuid.compare(QLatin1String("FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF"), Qt::CaseInsensitive) == 0;
}

// The first non-blank line is the column header, so the UUID is the second one. Fewer than two
// non-blank lines, or the all-F value, give nullopt.
std::optional<QString> parse_wmic_uuid(const QString& output) {
    const QStringList lines = output_lines(output);
    // wmic ends its lines with "\r\r\n"; blank lines from that are not lines of the answer.
    QStringList kept;
    for (const QString& l : lines)
        if (!l.trimmed().isEmpty()) kept << l.trimmed();
    if (kept.size() < 2) return std::nullopt;
    const QString uuid = kept[1];
    if (is_placeholder_uuid(uuid)) return std::nullopt;
    return uuid;
}

// Only the first line containing "Serial Number (system)" is examined, and the trimmed text after
// its first colon is the serial. A missing colon or an empty value returns nullopt without trying
// later lines.
std::optional<QString> parse_serial_number(const QString& output) {
    for (const QString& line : output_lines(output)) {
        if (!line.contains(QLatin1String("Serial Number (system)"))) continue;
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon < 0) return std::nullopt;
        const QString serial = line.mid(colon + 1).trimmed();
        if (serial.isEmpty()) return std::nullopt;
        return serial;
    }
    return std::nullopt;
}

std::optional<QString> resolve_hardware_identifier(const QString& client_system, const CommandRunner& run,
                                                   const MacLookup& default_mac, const DiagnosticSink& say) {
    // Logs why the platform identifier was not used, then returns the default-interface MAC, which
    // may itself be nullopt and is then shown as "(none)".
    auto fall_back = [&](const QString& why) {
        const std::optional<QString> mac = default_mac();
        say(QStringLiteral("hardware id: %1; using the MAC address of the default interface: %2")
                .arg(why, mac.value_or(QStringLiteral("(none)"))));
        return mac;
    };
    if (client_system == QLatin1String("Windows")) {
        const std::optional<QString> out =
            run(QStringLiteral("wmic"), {QStringLiteral("csproduct"), QStringLiteral("get"), QStringLiteral("UUID")});
        if (!out) return fall_back(QStringLiteral("wmic could not be run"));
        if (const std::optional<QString> uuid = parse_wmic_uuid(*out)) {
            say(QStringLiteral("hardware id: machine UUID %1").arg(*uuid));
            return uuid;
        }
        return fall_back(QStringLiteral("no usable machine UUID"));
    }
    if (client_system == QLatin1String("MacOS")) {
        const std::optional<QString> out =
            run(QStringLiteral("system_profiler"), {QStringLiteral("SPHardwareDataType")});
        if (!out) return fall_back(QStringLiteral("system_profiler could not be run"));
        if (const std::optional<QString> serial = parse_serial_number(*out)) {
            say(QStringLiteral("hardware id: serial number %1").arg(*serial));
            return serial;
        }
        return fall_back(QStringLiteral("no serial number in the hardware report"));
    }
    // Any client_system other than "Windows" or "MacOS" uses the MAC address directly.
    const std::optional<QString> mac = default_mac();
    say(QStringLiteral("hardware id: MAC address of the default interface: %1")
            .arg(mac.value_or(QStringLiteral("(none)"))));
    return mac;
}

std::optional<QString> linux_default_mac(const QString& root) {
    // Both files are resolved under root, so a directory tree holding proc/net/route and
    // sys/class/net can be read instead of the live system.
    const QDir r(root);
    QFile routes(r.filePath(QStringLiteral("proc/net/route")));
    if (!routes.open(QIODevice::ReadOnly)) return std::nullopt;
    const std::optional<QString> iface = default_route_interface(QString::fromLatin1(routes.readAll()));
    // A name containing a slash or starting with a dot is refused before it becomes part of the
    // path, so it can only name an entry directly under sys/class/net.
    if (!iface || iface->contains(QLatin1Char('/')) || iface->startsWith(QLatin1Char('.'))) return std::nullopt;
    QFile address(r.filePath(QStringLiteral("sys/class/net/%1/address").arg(*iface)));
    if (!address.open(QIODevice::ReadOnly)) return std::nullopt;
    return normalize_mac(QString::fromLatin1(address.readAll()));
}

// Binds the resolver to the running platform name, real commands, the interface lookup and diag.
std::optional<QString> get_hardware_identifier() {
    return resolve_hardware_identifier(client_system(), run_command, default_interface_mac, diag);
}

}  // namespace dodedir::app
