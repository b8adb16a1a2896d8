/*
 * Builds resource and data folder paths: icon paths inside the Qt resource system, and the folder
 * of default templates. The templates come from the source tree when the program runs from its
 * build folder. Otherwise they come from the first existing of several installed locations.
 */
#include "dodedir/app/resource_paths.h"

#include "dodedir/app/profile_settings.h"

#include <QDir>
#include <QFileInfo>

namespace dodedir::app {

QString set_svg_icon(const QString& name) { return QStringLiteral(":/icons/svg_icons/") + name; }

QString set_other_icon(const QString& name) { return QStringLiteral(":/icons/other_icons/") + name; }

namespace {

// cleanPath collapses doubled slashes and ".." parts, so "bin" joined with "../share/x" becomes
// "share/x".
QString join(const QString& base, const QString& rest) { return QDir::cleanPath(base + QLatin1Char('/') + rest); }

}  // namespace

QString templates_defaults_dir(const TemplateDirSources& s, const std::function<bool(const QString&)>& dir_exists) {
    const QString tail = QStringLiteral("horizontal/templates/defaults");
    // When not installed, the source data folder is returned without checking that it exists.
    if (!s.installed) return join(s.source_base, tail);
    const QString base = join(s.data_root, QStringLiteral("app"));
    const QStringList candidates = {
        join(base, tail),
        join(s.data_root, QStringLiteral("app/") + tail),
        join(s.data_root, tail),
        join(s.program_dir, QStringLiteral("app/") + tail),
    };
    for (const QString& c : candidates)
        if (dir_exists(c)) return c;
    // If no candidate exists, the first is returned, so the caller always receives a path even
    // when that folder is missing.
    return candidates.front();
}

QString get_templates_defaults_dir() {
    TemplateDirSources s;
    const QString program_dir = program_directory();
    const QString build_dir = QDir::cleanPath(QStringLiteral(DODEDIR_BUILD_DIR));
    // A program run from the build tree belongs to a development tree.
    const QString here = QDir::cleanPath(program_dir);
    // Installed means the program folder is known and is neither the build folder nor inside it.
    // Comparing with build_dir plus a slash keeps a sibling such as "build2" from counting as
    // inside "build".
    s.installed = !program_dir.isEmpty() && here != build_dir && !here.startsWith(build_dir + QLatin1Char('/'));
    s.source_base = QStringLiteral(DODEDIR_SOURCE_DATA_DIR);
    s.program_dir = program_dir;
    s.data_root = join(program_dir, QStringLiteral("../share/brindle-dodedir"));
    return templates_defaults_dir(s, [](const QString& d) { return QFileInfo(d).isDir(); });
}

}  // namespace dodedir::app
