#pragma once
// The text that identifies this machine at sign-in.
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace dodedir::app {

// Interface name of the default route in the text of /proc/net/route
// (destination and mask 00000000, route up); none when there is no such line.
std::optional<QString> default_route_interface(const QString& route_table);

// A MAC address as lower-case hexadecimal pairs separated by colons; none for
// a text that is not six pairs or for the all-zero address.
std::optional<QString> normalize_mac(const QString& text);

// The second line of "wmic csproduct get UUID", trimmed; none when it is
// missing, empty or the placeholder FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF.
std::optional<QString> parse_wmic_uuid(const QString& output);
bool is_placeholder_uuid(const QString& uuid);

// The text after the first colon of the first "Serial Number (system)" line of
// "system_profiler SPHardwareDataType", trimmed; none when absent or empty.
std::optional<QString> parse_serial_number(const QString& output);

// Runs a program with its arguments (never through a shell) and returns its
// standard output; none when it cannot be started, fails or times out.
using CommandRunner = std::function<std::optional<QString>(const QString& program, const QStringList& args)>;
using MacLookup = std::function<std::optional<QString>()>;
using DiagnosticSink = std::function<void(const QString&)>;

// The identifier for the given platform ("Windows", "MacOS", "Linux", other):
// Windows the machine UUID, macOS the serial number, else (and on any failure)
// the MAC address of the default interface, which may be absent.
std::optional<QString> resolve_hardware_identifier(const QString& client_system, const CommandRunner& run,
                                                   const MacLookup& default_mac, const DiagnosticSink& diag);

// MAC address of the default-route interface read under root ("/" normally):
// root/proc/net/route and root/sys/class/net/IF/address.
std::optional<QString> linux_default_mac(const QString& root = QStringLiteral("/"));

// The identifier of this machine, with the real commands and interfaces.
std::optional<QString> get_hardware_identifier();

}  // namespace dodedir::app
