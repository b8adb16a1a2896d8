#pragma once
// Paths of the program's compiled resources and of its data directories.
#include <QString>

#include <functional>

namespace dodedir::app {

// ":/icons/svg_icons/" + name.
QString set_svg_icon(const QString& name);
// ":/icons/other_icons/" + name.
QString set_other_icon(const QString& name);

struct TemplateDirSources {
    bool installed = false;  // an installed build, not a development tree
    QString source_base;     // development tree: the source package directory
    QString data_root;       // installed build: the installation's data root
    QString program_dir;     // installed build: the executable's directory
};

// The first existing directory of the built-in template candidates; the first
// candidate when none exists.
QString templates_defaults_dir(const TemplateDirSources& sources, const std::function<bool(const QString&)>& dir_exists);

// The built-in template directory of the running program.
QString get_templates_defaults_dir();

}  // namespace dodedir::app
